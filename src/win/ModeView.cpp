#include "win/ModeView.h"

#include "win/ResourceIds.h"

namespace murvel {

namespace {

constexpr Arrow ALL_ARROWS[] = {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings,
                                Arrow::CloseSettings};

ScreenRect RectOf(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        auto& screens = *reinterpret_cast<std::vector<ScreenArea>*>(data);
        const ScreenArea area{RectOf(info.rcMonitor), RectOf(info.rcWork)};
        if (info.dwFlags & MONITORINFOF_PRIMARY) {
            screens.insert(screens.begin(), area);
        } else {
            screens.push_back(area);
        }
    }
    return TRUE;
}

} // namespace

int ArrowId(Arrow arrow) {
    switch (arrow) {
    case Arrow::OpenEntry:
        return IDC_OPEN_ENTRY;
    case Arrow::CloseEntry:
        return IDC_CLOSE_ENTRY;
    case Arrow::OpenSettings:
        return IDC_OPEN_SETTINGS;
    case Arrow::CloseSettings:
        return IDC_CLOSE_SETTINGS;
    }
    return IDC_OPEN_ENTRY;
}

WindowSize ModeView::DeviceSize(WindowSize logical) const {
    const HDC dc = GetDC(Window_);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) {
        ReleaseDC(Window_, dc);
    }
    if (dpi <= 0) {
        dpi = 96;
    }
    return {MulDiv(logical.Width, dpi, 96), MulDiv(logical.Height, dpi, 96)};
}

std::vector<ScreenArea> ModeView::Screens() {
    std::vector<ScreenArea> screens;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&screens));
    return screens;
}

void ModeView::ShowAt(ScreenPoint corner, WindowSize size) {
    SetWindowPos(Window_, HWND_TOPMOST, corner.X, corner.Y, size.Width, size.Height,
                 SWP_SHOWWINDOW);
    ShowControls();
}

void ModeView::Resize(ScreenPoint corner, WindowSize size) {
    SetWindowPos(Window_, HWND_TOPMOST, corner.X, corner.Y, size.Width, size.Height, 0);
}

void ModeView::ShowMode(const WindowModes& modes) {
    Mode_ = modes.Mode();
    for (Arrow arrow : ALL_ARROWS) {
        ShowWindow(GetDlgItem(Window_, ArrowId(arrow)),
                   modes.ArrowShown(arrow) ? SW_SHOWNORMAL : SW_HIDE);
    }
    ShowWindow(GetDlgItem(Window_, IDC_NOW_LABEL), modes.NowLabelShown() ? SW_SHOWNORMAL : SW_HIDE);
    ShowControls();
}

bool ModeView::InView(int id) const {
    return IsWindowVisible(GetDlgItem(Window_, id)) != FALSE;
}

void ModeView::ShowControls() {
    // A control below or beside the view is hidden, so that neither Tab nor a key reaches it.
    const WindowSize size = DeviceSize(SizeOf(Mode_));
    RECT window{};
    GetWindowRect(Window_, &window);
    for (HWND child = GetWindow(Window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id == IDC_NOW_LABEL || id == IDC_OPEN_ENTRY || id == IDC_CLOSE_ENTRY ||
            id == IDC_OPEN_SETTINGS || id == IDC_CLOSE_SETTINGS) {
            continue;
        }
        // By where it starts: the font's metrics decide where a control ends.
        RECT r{};
        GetWindowRect(child, &r);
        const bool inView = r.left - window.left < size.Width && r.top - window.top < size.Height;
        ShowWindow(child, inView ? SW_SHOWNA : SW_HIDE);
    }
    const HWND focus = GetFocus();
    if (focus && focus != Window_ && IsChild(Window_, focus) && !IsWindowVisible(focus)) {
        SetFocus(Window_);
    }
}

} // namespace murvel
