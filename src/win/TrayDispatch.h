#pragma once

#include "win/TrayIcon.h"

#include <windows.h>

namespace murvel {

class QueueController;

/**
 * The tray icon wired to the queue window's controller: its presses, its menu's commands, the
 * window's own right click, and the icon again when the taskbar is re-created.
 */
class TrayDispatch final {
public:
    TrayDispatch(HWND window, HICON icon, QueueController& controller);

    /** Puts the icon into the notification area. */
    void AddIcon() { Tray_.Add(); }
    /** Takes it away; the run is ending. */
    void RemoveIcon() { Tray_.Remove(); }
    /** The icon's tip. */
    void SetTip(const std::wstring& tip) { Tray_.SetTip(tip); }
    /** Handles a message of the tray or the window's right click; false for any other. */
    bool Handle(UINT message, LPARAM lParam);

private:
    void PopupMenu(POINT at);
    /** Where a menu asked for from the keyboard opens: under the focused control. */
    POINT KeyboardMenuPoint() const;

    HWND Window_;
    QueueController& Controller_;
    TrayIcon Tray_;
};

} // namespace murvel
