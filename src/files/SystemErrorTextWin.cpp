#include "files/SystemErrorText.h"

#include <windows.h>

namespace murvel {

const char* SystemErrorText(int code) {
    switch (static_cast<DWORD>(code)) {
    case ERROR_ACCESS_DENIED:
        return "アクセスが拒否されました";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "ディスクの空き容量が足りません";
    case ERROR_WRITE_PROTECT:
        return "書き込みが禁止されています";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "ファイルまたはフォルダがありません";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "ほかのプログラムがファイルを使用中です";
    default:
        return nullptr;
    }
}

} // namespace murvel
