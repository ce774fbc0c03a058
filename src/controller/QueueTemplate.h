#pragma once

#include "controller/ControlIds.h"

namespace murvel {

/// What kind of widget a template row becomes.
enum class ControlKind { Label, BorderLabel, Button, GroupBox, Edit, DropList, Arrow };

/// One control of the queue window's template, in dialog units.
struct ControlTemplate {
    int Id;
    const char* Name; // objectName; empty for IDC_STATIC
    ControlKind Kind;
    const char* Text; // UTF-8
    int X, Y, Width, Height;
};

/// The controls in template order, which is also their tab order. res/murvel.rc and
/// bench/win/FloorQueue.rc stand for the same rows; tests/controller checks them against this.
inline constexpr ControlTemplate QUEUE_TEMPLATE[] = {
    {IDC_NOW_TEXT, "IDC_NOW_TEXT", ControlKind::BorderLabel, "Static", 18, 7, 176, 21},
    {IDC_STATIC, "", ControlKind::Label, "Next:", 2, 33, 16, 8},
    {IDC_NOW_LABEL, "IDC_NOW_LABEL", ControlKind::Label, "Now:", 3, 7, 15, 8},
    {IDC_ADD, "IDC_ADD", ControlKind::Button, "Add", 199, 56, 25, 14},
    {IDC_STATIC, "", ControlKind::GroupBox, "Add", 3, 48, 226, 25},
    {IDC_NEW_TASK, "IDC_NEW_TASK", ControlKind::Edit, "", 19, 58, 177, 12},
    {IDC_DEL, "IDC_DEL", ControlKind::Button, "Del", 198, 14, 25, 14},
    {IDC_SKIP, "IDC_SKIP", ControlKind::Button, "Skip", 198, 30, 25, 14},
    {IDC_STATIC, "", ControlKind::Label, "Count:", 199, 4, 19, 8},
    {IDC_COUNT, "IDC_COUNT", ControlKind::Label, "Static", 218, 4, 18, 8},
    {IDC_NEXT_LIST, "IDC_NEXT_LIST", ControlKind::DropList, "", 19, 30, 177, 130},
    {IDC_OPEN_ENTRY, "IDC_OPEN_ENTRY", ControlKind::Arrow, "▼", 230, 35, 9, 8},
    {IDC_CLOSE_ENTRY, "IDC_CLOSE_ENTRY", ControlKind::Arrow, "▲", 230, 55, 9, 8},
    {IDC_OPEN_SETTINGS, "IDC_OPEN_SETTINGS", ControlKind::Arrow, "▼", 230, 63, 9, 8},
    {IDC_CLOSE_SETTINGS, "IDC_CLOSE_SETTINGS", ControlKind::Arrow, "▲", 230, 85, 9, 8},
    {IDC_STATIC, "", ControlKind::Label, "背景色", 4, 82, 22, 8},
    {IDC_STATIC, "", ControlKind::Label, "R：", 30, 82, 9, 9},
    {IDC_COLOR_R, "IDC_COLOR_R", ControlKind::Edit, "", 40, 80, 17, 12},
    {IDC_STATIC, "", ControlKind::Label, "G：", 64, 82, 9, 9},
    {IDC_COLOR_G, "IDC_COLOR_G", ControlKind::Edit, "", 74, 80, 17, 12},
    {IDC_STATIC, "", ControlKind::Label, "B：", 98, 82, 9, 9},
    {IDC_COLOR_B, "IDC_COLOR_B", ControlKind::Edit, "", 108, 80, 17, 12},
    {IDC_STATIC, "", ControlKind::Label, "透明度：", 146, 82, 25, 8},
    {IDC_ALPHA, "IDC_ALPHA", ControlKind::Edit, "", 173, 80, 17, 12},
    {IDC_APPLY, "IDC_APPLY", ControlKind::Button, "適用", 198, 79, 25, 14},
};

/// How a kind stands in a Windows resource script: its statement and the style flags it adds.
struct ResourceStatement {
    const char* Keyword;
    const char* Styles; // flags joined by " | "; empty when the statement's own defaults suffice
    bool HasText;       // EDITTEXT and COMBOBOX take no text
};

/// The resource statement the Win32 front end's template uses for a kind.
constexpr ResourceStatement StatementOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Label:
        return {"LTEXT", "", true};
    case ControlKind::BorderLabel:
        return {"LTEXT", "WS_BORDER", true};
    case ControlKind::Button:
        return {"DEFPUSHBUTTON", "", true};
    case ControlKind::GroupBox:
        return {"GROUPBOX", "", true};
    case ControlKind::Edit:
        return {"EDITTEXT", "ES_AUTOHSCROLL", false};
    case ControlKind::DropList:
        return {"COMBOBOX", "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP", false};
    case ControlKind::Arrow:
        return {"LTEXT", "SS_NOTIFY", true};
    }
    return {"", "", false};
}

/// The dialog around the controls, as the resource script's header lines give it.
struct DialogHeader {
    int X, Y, Width, Height;
    const char* Style;
    const char* ExStyle; // murvel.exe changes it at start-up
    int FontPoints;
    const char* FontFace; // UTF-8
    int FontWeight;
    int FontItalic;
    int FontCharSet;
};

inline constexpr DialogHeader QUEUE_DIALOG = {
    0,
    0,
    239,
    120,
    "DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_VISIBLE",
    "WS_EX_TOOLWINDOW | WS_EX_STATICEDGE | WS_EX_APPWINDOW",
    9,
    "ＭＳ Ｐゴシック",
    0,
    0,
    1};

/// Closed height of the drop-down list in dialog units; the template's 130 includes the open list.
inline constexpr int DROP_LIST_CLOSED_HEIGHT = 14;

/// Pixels per dialog unit: 9-point template font at 96 dots per inch.
inline constexpr double PIXELS_PER_UNIT_X = 1.75;
inline constexpr double PIXELS_PER_UNIT_Y = 1.5;
/// Width of the thin sunken edge around the window, in pixels.
inline constexpr int WINDOW_EDGE = 1;

} // namespace murvel
