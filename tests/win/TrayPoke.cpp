// Acts on the queue window's tray icon from outside, as the notification area would:
//   TrayPoke.exe rbuttondblclk                 posts the icon's callback message for the second
//                                              of two quick right presses
//   TrayPoke.exe delete                        removes the icon, as a crashed taskbar loses it
//   TrayPoke.exe taskbarcreated                broadcasts that the taskbar was made anew
// Status 1 when there is no queue window or the notification area refuses.
#include <windows.h>

#include <shellapi.h>

#include <cstring>

namespace {

constexpr UINT WM_TRAY_NOTIFY = WM_USER + 200;
constexpr UINT TRAY_ICON_ID = 0;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const char* verb = argv[1];
    if (std::strcmp(verb, "taskbarcreated") == 0) {
        const UINT created = RegisterWindowMessageW(L"TaskbarCreated");
        return PostMessageW(HWND_BROADCAST, created, 0, 0) ? 0 : 1;
    }
    // The queue window is the one dialog without a caption.
    const HWND window = FindWindowExW(nullptr, nullptr, L"#32770", L"");
    if (!window) {
        return 1;
    }
    if (std::strcmp(verb, "delete") == 0) {
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof(icon);
        icon.hWnd = window;
        icon.uID = TRAY_ICON_ID;
        return Shell_NotifyIconW(NIM_DELETE, &icon) ? 0 : 1;
    }
    if (std::strcmp(verb, "rbuttondblclk") == 0) {
        return PostMessageW(window, WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_RBUTTONDBLCLK) ? 0 : 1;
    }
    return 2;
}
