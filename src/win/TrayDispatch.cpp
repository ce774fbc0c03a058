#include "win/TrayDispatch.h"

#include "controller/TrayCommands.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "win/AboutBox.h"
#include "win/ShellOpen.h"

#include <string>
#include <utility>

namespace murvel {

TrayDispatch::TrayDispatch(HINSTANCE instance, HICON icon, Window window)
    : Instance_(instance), Window_(std::move(window)), Tray_(Window_.Handle, icon) {}

bool TrayDispatch::Handle(UINT message, LPARAM lParam) {
    if (message == Tray_.TaskbarCreatedMessage()) {
        Tray_.Add();
        return true;
    }
    switch (message) {
    case WM_TRAY_NOTIFY:
        switch (LOWORD(lParam)) {
        case WM_LBUTTONDBLCLK:
            ToggleShown();
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: // the second of two quick right presses on the icon
            Tray_.PopupMenu();
            break;
        default:
            break;
        }
        return true;
    case WM_CONTEXTMENU:
        // A right click on the strip or the square opens the same menu, tray or not.
        Tray_.PopupMenu();
        return true;
    default:
        return false;
    }
}

bool TrayDispatch::OnTrayCommand(int id) {
    if (id < ID_TRAY_FIRST || id > ID_TRAY_LAST) {
        return false;
    }
    Window_.WriteSettings();
    const std::filesystem::path folder = Window_.Folder();
    switch (id) {
    case ID_TRAY_SHOW:
        // Shown but not in front (covered, or another window has the keys): bring it forward
        // rather than hide what the user is looking for.
        if (IsWindowVisible(Window_.Handle) && !Tray_.OwnerWasInFront()) {
            BringForward();
        } else {
            ToggleShown();
        }
        break;
    case ID_TRAY_LIST:
        ShellOpen(Window_.Handle, (folder / std::string(TASK_LIST_FILE)).wstring());
        break;
    case ID_TRAY_LOG:
        ShellOpen(Window_.Handle, (folder / std::string(COMPLETION_LOG_FILE)).wstring());
        break;
    case ID_TRAY_HELP: {
        AboutBox about(Instance_, folder);
        about.Run(Window_.Handle);
        break;
    }
    case ID_TRAY_EXIT:
        Window_.EndRun();
        break;
    default:
        break;
    }
    return true;
}

void TrayDispatch::ToggleShown() {
    if (IsWindowVisible(Window_.Handle)) {
        ShowWindow(Window_.Handle, SW_HIDE);
        return;
    }
    ShowWindow(Window_.Handle, SW_SHOWNORMAL);
    BringForward();
}

void TrayDispatch::BringForward() {
    SetWindowPos(Window_.Handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Window_.Handle);
}

} // namespace murvel
