#include "win/TrayIcon.h"

#include "controller/TrayCommands.h"
#include "win/WinText.h"

#include <string>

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

void TrayIcon::SetTip(const std::wstring& tip) {
    const std::size_t units = tip.size() < TIP_UNITS ? tip.size() : TIP_UNITS;
    tip.copy(Data_.szTip, units);
    Data_.szTip[units] = L'\0';
    if (Added_) {
        Shell_NotifyIconW(NIM_MODIFY, &Data_);
    }
}

int TrayIcon::PopupMenu(POINT at) {
    if (Menu_) {
        DestroyMenu(Menu_);
    }
    Menu_ = CreatePopupMenu();
    for (const TrayMenuItem& item : TRAY_MENU_ITEMS) {
        AppendMenuW(Menu_, MF_STRING, item.Id, WideFromUtf8(item.Text).c_str());
    }
    // Without the owner in the foreground the menu would not close when clicked away.
    SetForegroundWindow(Data_.hWnd);
    const int chosen = static_cast<int>(TrackPopupMenu(
        Menu_, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, Data_.hWnd, nullptr));
    PostMessageW(Data_.hWnd, WM_NULL, 0, 0);
    return chosen;
}

} // namespace murvel
