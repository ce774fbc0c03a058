#include "files/SystemErrorText.h"

#include "text/UiTexts.h"

#include <windows.h>

namespace murvel {

const char* SystemErrorText(int code) {
    switch (static_cast<DWORD>(code)) {
    case ERROR_ACCESS_DENIED:
        return SYS_ACCESS_DENIED.data();
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return SYS_DISK_FULL.data();
    case ERROR_WRITE_PROTECT:
        return SYS_WRITE_PROTECTED.data();
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SYS_NOT_FOUND.data();
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return SYS_IN_USE.data();
    default:
        return nullptr;
    }
}

} // namespace murvel
