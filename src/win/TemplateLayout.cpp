#include "win/TemplateLayout.h"

#include "controller/QueueTemplate.h"
#include "controller/TemplatePixels.h"
#include "win/ResourceIds.h"
#include "win/WinText.h"

#include <string>

#include <iterator>

namespace murvel {

namespace {

int DpiOf(HWND window) {
    const HDC dc = GetDC(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) {
        ReleaseDC(window, dc);
    }
    return dpi > 0 ? dpi : 96;
}

// The dialog base units a font gives, as the system takes them: the average width of the 52
// letters and the height of a line.
SIZE BaseUnits(HWND window, HFONT font) {
    SIZE units{0, 0};
    const HDC dc = GetDC(window);
    if (!dc) {
        return units;
    }
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    SIZE letters{};
    static const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsW(dc, &metrics) &&
        GetTextExtentPoint32W(dc, alphabet, static_cast<int>(std::size(alphabet)) - 1, &letters)) {
        units.cx = (letters.cx / 26 + 1) / 2;
        units.cy = metrics.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return units;
}

// What a control of the template must show whole: its own text, or the widest it is given.
std::wstring WidestText(const ControlTemplate& control) {
    if (control.Id == IDC_COUNT) {
        return L"128";
    }
    switch (control.Kind) {
    case ControlKind::Edit:
        return control.Id == IDC_NEW_TASK ? std::wstring() : L"255";
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::GroupBox:
    case ControlKind::Arrow:
        return WideFromUtf8(control.Text);
    case ControlKind::BorderLabel: // the current task, in a face of its own
    case ControlKind::DropList:
        break;
    }
    return {};
}

// Whether every text of the template fits its control at dpi in font.
bool TextsFit(HWND window, HFONT font, int dpi) {
    const HDC dc = GetDC(window);
    if (!dc) {
        return false;
    }
    const HGDIOBJ old = SelectObject(dc, font);
    bool fit = true;
    for (const ControlTemplate& control : QUEUE_TEMPLATE) {
        const std::wstring text = WidestText(control);
        SIZE size{};
        // A button and a box keep a few pixels of edge on each side.
        const int edge = control.Kind == ControlKind::Button || control.Kind == ControlKind::Edit
                             ? MulDiv(6, dpi, 96)
                             : 0;
        if (!text.empty() &&
            (!GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size) ||
             size.cx + edge > TemplatePixels::Of(control, dpi).Width)) {
            fit = false;
            break;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return fit;
}

} // namespace

TemplateLayout::~TemplateLayout() {
    if (Font_) {
        DeleteObject(Font_);
    }
}

void TemplateLayout::Apply(HWND dialog) {
    const int dpi = DpiOf(dialog);
    const int wantX = MulDiv(TemplatePixels::BASE_X, dpi, 96);
    const int wantY = MulDiv(TemplatePixels::BASE_Y, dpi, 96);
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    if (units.right == wantX && units.bottom == wantY) {
        return; // the described face: the dialog manager placed everything as described
    }
    // The dialog's own face, at the largest size whose letters are no wider and no taller
    // than the described face's and in which every text of the template fits its control.
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    if (!dialogFont || GetObjectW(dialogFont, sizeof face, &face) == 0) {
        return;
    }
    for (int height = wantY; height > wantY / 2 && !Font_; --height) {
        face.lfHeight = height; // the cell height, which is the line height the units take
        face.lfWidth = 0;
        HFONT font = CreateFontIndirectW(&face);
        const SIZE got = font ? BaseUnits(dialog, font) : SIZE{0, 0};
        if (font && got.cx > 0 && got.cx <= wantX && got.cy <= wantY &&
            TextsFit(dialog, font, dpi)) {
            Font_ = font;
        } else if (font) {
            DeleteObject(font);
        }
    }
    // The children stand in template order: the dialog manager makes them so.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const ControlTemplate& control : QUEUE_TEMPLATE) {
        if (!child) {
            break;
        }
        const ScreenRect r = TemplatePixels::Of(control, dpi);
        SetWindowPos(child, nullptr, r.Left, r.Top, r.Width, r.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (Font_) {
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), FALSE);
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

} // namespace murvel
