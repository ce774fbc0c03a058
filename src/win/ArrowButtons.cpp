#include "win/ArrowButtons.h"

#include "controller/ControlNames.h"
#include "controller/QueueTemplate.h"
#include "win/ResourceIds.h"
#include "win/WinText.h"

#include <commctrl.h>

#include <string>

namespace murvel {

namespace {

// The arrow a control shows, as the template has it; empty for a control that is none.
std::wstring GlyphOf(int id) {
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        if (row.Id == id && row.Kind == ControlKind::Arrow)
            return WideFromUtf8(row.Text);
    }
    return {};
}

// A press of the mouse works the arrow at once and leaves the focus where it was, as the text
// did: a click must not take the focus from the box being typed in. Keys press it as a button.
LRESULT CALLBACK PressProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        const WORD code = message == WM_LBUTTONDOWN ? BN_CLICKED : BN_DOUBLECLICKED;
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), code),
                     reinterpret_cast<LPARAM>(button));
        return 0;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace

void ArrowButtons::Replace(HWND dialog) {
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    for (int id : {IDC_OPEN_ENTRY, IDC_CLOSE_ENTRY, IDC_OPEN_SETTINGS, IDC_CLOSE_SETTINGS}) {
        const HWND text = GetDlgItem(dialog, id);
        const UiText* name = NameOfControl(id);
        if (!text || !name)
            continue;
        RECT r{};
        GetWindowRect(text, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        const DWORD shown = GetWindowLongPtrW(text, GWL_STYLE) & WS_VISIBLE;
        const HWND button = CreateWindowExW(
            0, L"BUTTON", WideFromUtf8(name->Text()).c_str(),
            WS_CHILD | WS_TABSTOP | BS_OWNERDRAW | shown, r.left, r.top, r.right - r.left,
            r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
        if (!button)
            continue; // the text stays, and still works with the mouse
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowSubclass(button, &PressProc, 0, 0);
        // Where the text stood in the tab order, which is the template's.
        SetWindowPos(button, text, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        DestroyWindow(text);
    }
}

bool ArrowButtons::Draw(const DRAWITEMSTRUCT& item, HBRUSH background, COLORREF text) {
    if (item.CtlType != ODT_BUTTON)
        return false;
    const std::wstring glyph = GlyphOf(static_cast<int>(item.CtlID));
    if (glyph.empty())
        return false;
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = SelectObject(
        item.hDC, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, text);
    DrawTextW(item.hDC, glyph.c_str(), static_cast<int>(glyph.size()), &r,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, old);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(item.hDC, &item.rcItem);
    return true;
}

} // namespace murvel
