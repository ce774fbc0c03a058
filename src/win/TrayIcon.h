#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <string>

namespace murvel {

/// Callback message of the tray icon: the mouse message over the icon comes in lParam.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 200;

/** The window's icon in the notification area, with its menu of the tray commands. */
class TrayIcon final {
public:
    /** An icon for owner, not yet added; its notifications come as WM_TRAY_NOTIFY. */
    TrayIcon(HWND owner, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    /** Adds the icon; false when the notification area refuses it (the program goes on). */
    bool Add();
    /** Removes the icon; nothing when it is not there. */
    void Remove();
    /** The message a re-created taskbar broadcasts; the icon must then be added again. */
    UINT TaskbarCreatedMessage() const { return TaskbarCreated_; }
    /** The icon's tip, at most TIP_UNITS units; shown at once when the icon is there. */
    void SetTip(const std::wstring& tip);
    static constexpr std::size_t TIP_UNITS = sizeof(NOTIFYICONDATAW::szTip) / sizeof(wchar_t) - 1;
    /** Runs the menu at a screen point; the chosen item's command, or 0 when none was chosen. */
    int PopupMenu(POINT at);

private:
    NOTIFYICONDATAW Data_{};
    UINT TaskbarCreated_ = 0;
    HMENU Menu_ = nullptr;
    bool Added_ = false;
};

} // namespace murvel
