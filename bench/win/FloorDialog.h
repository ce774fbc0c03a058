#pragma once

// The floor of murvel.exe's start-up: a bare dialog of the same size and kind (popup, topmost,
// 420 x 72 pixels), with nothing read or written. Template 1 of the executable's resources.
#include <windows.h>

namespace murvel_floor {

inline INT_PTR CALLBACK FloorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        // The template carries murvel.exe's extended style, which murvel.exe changes before its
        // window is shown: no taskbar button here either.
        const LONG_PTR exStyle = GetWindowLongPtrW(dialog, GWL_EXSTYLE);
        SetWindowLongPtrW(dialog, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW));
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 420, 72, SWP_SHOWWINDOW);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

inline int RunFloor(HINSTANCE instance) {
    return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(1), nullptr, &FloorProc, 0));
}

} // namespace murvel_floor
