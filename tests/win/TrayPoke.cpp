// Sends the queue window the tray icon's callback message as the notification area would:
// TrayPoke.exe rbuttondown | lbuttondblclk. Status 1 when there is no queue window.
#include <windows.h>

#include <cstring>

namespace {

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 200;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const LPARAM mouse =
        std::strcmp(argv[1], "rbuttondown") == 0 ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK;
    // The queue window is the one dialog without a caption.
    const HWND window = FindWindowExW(nullptr, nullptr, L"#32770", L"");
    if (!window) {
        return 1;
    }
    PostMessageW(window, WM_TRAY_NOTIFY, 0, mouse);
    return 0;
}
