#pragma once

namespace murvel {

/// Template number of the queue window.
constexpr int IDD_QUEUE = 102;

/// Control identifiers of the queue window; each widget's objectName is its identifier's name.
enum ControlId : int {
    IDC_ADD = 1000,
    IDC_NEW_TASK = 1001,
    IDC_DEL = 1002,
    IDC_SKIP = 1003,
    IDC_NOW_TEXT = 1004,
    IDC_COUNT = 1006,
    IDC_NEXT_LIST = 1007,
    IDC_APPLY = 1008,
    IDC_OPEN_ENTRY = 1009,
    IDC_CLOSE_ENTRY = 1010,
    IDC_OPEN_SETTINGS = 1011,
    IDC_CLOSE_SETTINGS = 1012,
    IDC_COLOR_R = 1014,
    IDC_COLOR_G = 1015,
    IDC_COLOR_B = 1016,
    IDC_ALPHA = 1017,
    IDC_NOW_LABEL = 1018,
    IDC_STATIC = -1,
};

} // namespace murvel
