#pragma once

#include "win/TrayIcon.h"

#include <windows.h>

#include <filesystem>
#include <functional>

namespace murvel {

/**
 * The tray icon wired to the queue window: its presses, its menu's commands, the window's own
 * right click, and the icon again when the taskbar is re-created. Every command writes the
 * settings first.
 */
class TrayDispatch final {
public:
    /** What the commands ask of the queue window. */
    struct Window {
        HWND Handle = nullptr;
        std::function<void()> WriteSettings;
        std::function<void()> EndRun;
        std::function<std::filesystem::path()> Folder; ///< the working folder's path now
    };

    TrayDispatch(HINSTANCE instance, HICON icon, Window window);

    /** Puts the icon into the notification area. */
    void AddIcon() { Tray_.Add(); }
    /** Takes it away; the run is ending. */
    void RemoveIcon() { Tray_.Remove(); }
    /** Handles a message of the tray or the window's right click; false for any other. */
    bool Handle(UINT message, LPARAM lParam);
    /** Runs a command of the menu (ID_TRAY_*); false for any other id. */
    bool OnTrayCommand(int id);

private:
    void ToggleShown();
    void BringForward();

    HINSTANCE Instance_;
    Window Window_;
    TrayIcon Tray_;
};

} // namespace murvel
