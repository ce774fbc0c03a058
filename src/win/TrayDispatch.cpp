#include "win/TrayDispatch.h"

#include "controller/QueueController.h"

namespace murvel {

TrayDispatch::TrayDispatch(HWND window, HICON icon, QueueController& controller)
    : Controller_(controller), Tray_(window, icon) {}

bool TrayDispatch::Handle(UINT message, LPARAM lParam) {
    if (message == Tray_.TaskbarCreatedMessage()) {
        Tray_.Add();
        return true;
    }
    switch (message) {
    case WM_TRAY_NOTIFY:
        switch (LOWORD(lParam)) {
        case WM_LBUTTONDBLCLK:
            Controller_.OnTrayActivated();
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: // the second of two quick right presses on the icon
            PopupMenu();
            break;
        default:
            break;
        }
        return true;
    case WM_CONTEXTMENU:
        // A right click on the strip or the square opens the same menu, tray or not.
        PopupMenu();
        return true;
    default:
        return false;
    }
}

void TrayDispatch::PopupMenu() {
    Controller_.OnMenuOpening();
    if (const int id = Tray_.PopupMenu()) {
        Controller_.OnTrayCommand(id);
    }
    Controller_.OnMenuClosed();
}

} // namespace murvel
