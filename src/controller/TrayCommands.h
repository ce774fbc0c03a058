#pragma once

#include "text/UiTexts.h"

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

/// One item of the tray menu: its command and its text.
struct TrayMenuItem {
    TrayCommand Id;
    UiText Text;
};

/// The five items, in menu order; every way of showing the menu walks this table.
constexpr TrayMenuItem TRAY_MENU_ITEMS[] = {
    {ID_TRAY_SHOW, MENU_SHOW}, {ID_TRAY_LIST, MENU_LIST}, {ID_TRAY_LOG, MENU_LOG},
    {ID_TRAY_HELP, MENU_HELP}, {ID_TRAY_EXIT, MENU_EXIT},
};

} // namespace murvel
