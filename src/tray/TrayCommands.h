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

} // namespace murvel
