#include "win/ShellOpen.h"

#include "controller/WindowTexts.h"
#include "win/WinText.h"

#include <shellapi.h>

namespace murvel {

namespace {

const char* ShellReason(INT_PTR code) {
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return SHELL_NO_MEMORY.data();
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return SHELL_NOT_FOUND.data();
    case SE_ERR_ACCESSDENIED:
        return SHELL_DENIED.data();
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return NO_DEFAULT_HANDLER.data();
    default:
        return SHELL_OTHER.data();
    }
}

} // namespace

std::optional<std::string> ShellOpen(const std::wstring& target) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return std::nullopt;
    }
    return std::string(ShellReason(result));
}

bool ShellOpenOrTell(HWND owner, const std::wstring& target) {
    const std::optional<std::string> reason = ShellOpen(target);
    if (!reason) {
        return true;
    }
    const std::wstring text = WideFromUtf8(OpenFailureText(Utf8FromWide(target), *reason));
    MessageBoxW(owner, text.c_str(), ProgramName().c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace murvel
