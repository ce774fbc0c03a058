#include "win/TrayIcon.h"

#include "controller/TrayCommands.h"

namespace murvel {

TrayIcon::TrayIcon(HWND owner, HICON icon)
    : TaskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
    Data_.cbSize = sizeof(Data_);
    Data_.hWnd = owner;
    Data_.uID = 0;
    Data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    Data_.uCallbackMessage = WM_TRAY_NOTIFY;
    Data_.hIcon = icon;
    Data_.szTip[0] = L'\0';
}

TrayIcon::~TrayIcon() {
    Remove();
    if (Menu_) {
        DestroyMenu(Menu_);
    }
}

bool TrayIcon::Add() {
    // After a taskbar restart the old icon is gone; adding it again must not fail on it.
    Shell_NotifyIconW(NIM_DELETE, &Data_);
    Added_ = Shell_NotifyIconW(NIM_ADD, &Data_) != FALSE;
    return Added_;
}

void TrayIcon::Remove() {
    if (Added_) {
        Shell_NotifyIconW(NIM_DELETE, &Data_);
        Added_ = false;
    }
}

void TrayIcon::PopupMenu() {
    POINT at{};
    GetCursorPos(&at);
    if (Menu_) {
        DestroyMenu(Menu_);
    }
    Menu_ = CreatePopupMenu();
    AppendMenuW(Menu_, MF_STRING, ID_TRAY_SHOW, L"表示");
    AppendMenuW(Menu_, MF_STRING, ID_TRAY_LIST, L"一覧");
    AppendMenuW(Menu_, MF_STRING, ID_TRAY_LOG, L"ログ");
    AppendMenuW(Menu_, MF_STRING, ID_TRAY_HELP, L"ヘルプ");
    AppendMenuW(Menu_, MF_STRING, ID_TRAY_EXIT, L"終了");
    // Without the owner in the foreground the menu would not close when clicked away; whether
    // it was there before tells 表示 what to do.
    OwnerWasInFront_ = GetForegroundWindow() == Data_.hWnd;
    SetForegroundWindow(Data_.hWnd);
    TrackPopupMenu(Menu_, TPM_RIGHTBUTTON, at.x, at.y, 0, Data_.hWnd, nullptr);
    PostMessageW(Data_.hWnd, WM_NULL, 0, 0);
}

} // namespace murvel
