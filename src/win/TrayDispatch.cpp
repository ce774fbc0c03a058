#include "win/TrayDispatch.h"

#include "controller/QueueController.h"

#include <windowsx.h>

namespace murvel {

TrayDispatch::TrayDispatch(HWND window, HICON icon, QueueController& controller)
    : Window_(window), Controller_(controller), Tray_(window, icon) {}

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
        case WM_RBUTTONDBLCLK: { // the second of two quick right presses on the icon
            POINT at{};
            GetCursorPos(&at);
            PopupMenu(at);
            break;
        }
        default:
            break;
        }
        return true;
    case WM_CONTEXTMENU:
        // A right click on the strip or the square opens the same menu, tray or not, where it
        // was made; Shift+F10 or the Menu key (no point) opens it at the focus, since the
        // pointer may be anywhere.
        if (lParam == -1) {
            PopupMenu(KeyboardMenuPoint());
        } else {
            PopupMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return true;
    default:
        return false;
    }
}

POINT TrayDispatch::KeyboardMenuPoint() const {
    const HWND focus = GetFocus();
    RECT r{};
    GetWindowRect(focus && IsChild(Window_, focus) ? focus : Window_, &r);
    return {r.left, r.bottom};
}

void TrayDispatch::PopupMenu(POINT at) {
    Controller_.OnMenuOpening();
    if (const int id = Tray_.PopupMenu(at)) {
        Controller_.OnTrayCommand(id);
    }
    Controller_.OnMenuClosed();
}

} // namespace murvel
