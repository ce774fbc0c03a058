#include "win/ShellOpen.h"

#include "win/WinText.h"

#include <shellapi.h>

namespace murvel {

namespace {

const wchar_t* ShellReason(INT_PTR code) {
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return L"メモリが足りません。";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return L"ファイルが見つかりません。";
    case SE_ERR_ACCESSDENIED:
        return L"アクセスが拒否されました。";
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return L"この種類のファイルを開くプログラムがありません。";
    default:
        return L"開くことができませんでした。";
    }
}

} // namespace

bool ShellOpen(HWND owner, const std::wstring& target) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return true;
    }
    const std::wstring text = L"開けません: " + target + L"\n" + ShellReason(result);
    MessageBoxW(owner, text.c_str(), ProgramName().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace murvel
