#include "files/SystemErrorText.h"

#include "text/UiTexts.h"

#include <cerrno>

namespace murvel {

const char* SystemErrorText(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return SYS_ACCESS_DENIED.data();
    case ENOSPC:
        return SYS_DISK_FULL.data();
#ifdef EDQUOT
    case EDQUOT:
        return SYS_QUOTA.data();
#endif
    case EROFS:
        return SYS_READ_ONLY_FS.data();
    case ENOENT:
        return SYS_NOT_FOUND.data();
    case EIO:
        return SYS_IO_ERROR.data();
    case EISDIR:
        return SYS_IS_FOLDER.data();
    case ELOOP:
        return SYS_LINK_LOOP.data();
    default:
        return nullptr;
    }
}

} // namespace murvel
