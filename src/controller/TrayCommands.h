#pragma once

namespace murvel {

/// Command ids of the tray menu; every id from ID_TRAY_FIRST to ID_TRAY_LAST goes to one handler.
enum TrayCommand : int {
    ID_TRAY_FIRST = 200,
    ID_TRAY_SHOW = 201,
    ID_TRAY_LIST = 203,
    ID_TRAY_LOG = 204,
    ID_TRAY_HELP = 205,
    ID_TRAY_EXIT = 206,
    ID_TRAY_LAST = 456,
};

/// One item of the tray menu: its command and its text (UTF-8).
struct TrayMenuItem {
    TrayCommand Id;
    const char* Text;
};

/// The five items, in menu order; every way of showing the menu walks this table.
constexpr TrayMenuItem TRAY_MENU_ITEMS[] = {
    {ID_TRAY_SHOW, "表示"},   {ID_TRAY_LIST, "一覧"}, {ID_TRAY_LOG, "ログ"},
    {ID_TRAY_HELP, "ヘルプ"}, {ID_TRAY_EXIT, "終了"},
};

} // namespace murvel
