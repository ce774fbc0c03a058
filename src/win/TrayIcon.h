#pragma once

#include <windows.h>

#include <shellapi.h>

namespace murvel {

/// Callback message of the tray icon: the mouse message over the icon comes in lParam.
constexpr UINT WM_TRAY_NOTIFY = WM_USER + 200;

/** The window's icon in the notification area, with its five-item menu. */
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
    /** Opens the menu at the cursor; the chosen item reaches the owner as WM_COMMAND. */
    void PopupMenu();
    /** Whether the owner was the foreground window when the last menu opened. */
    bool OwnerWasInFront() const { return OwnerWasInFront_; }

private:
    NOTIFYICONDATAW Data_{};
    UINT TaskbarCreated_ = 0;
    HMENU Menu_ = nullptr;
    bool Added_ = false;
    bool OwnerWasInFront_ = false;
};

} // namespace murvel
