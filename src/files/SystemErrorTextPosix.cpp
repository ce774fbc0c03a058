#include "files/SystemErrorText.h"

#include <cerrno>

namespace murvel {

const char* SystemErrorText(int code) {
    switch (code) {
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました";
    case ENOSPC:
        return "ディスクの空き容量が足りません";
#ifdef EDQUOT
    case EDQUOT:
        return "ディスクの使用量の上限を超えました";
#endif
    case EROFS:
        return "読み取り専用のファイルシステムです";
    case ENOENT:
        return "ファイルまたはフォルダがありません";
    case EIO:
        return "入出力エラーが起きました";
    case EISDIR:
        return "フォルダです";
    case ELOOP:
        return "シンボリックリンクが多すぎます";
    default:
        return nullptr;
    }
}

} // namespace murvel
