#include "win/ModeView.h"

#include "win/ResourceIds.h"

#include <algorithm>

namespace murvel {

namespace {

constexpr Arrow ALL_ARROWS[] = {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings,
                                Arrow::CloseSettings};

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

// Window sizes are pixels at 96 dots per inch; the dialog's units grow with the screen's.
int ModeView::Scaled(int pixels) const {
    const HDC dc = GetDC(Window_);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) {
        ReleaseDC(Window_, dc);
    }
    return MulDiv(pixels, dpi > 0 ? dpi : 96, 96);
}

void ModeView::Place(POINT corner, bool folded) {
    Modes_ = WindowModes(folded);
    const WindowSize size = SizeOf(Modes_.Mode());
    const int width = Scaled(size.Width);
    const int height = Scaled(size.Height);
    RECT wanted{corner.x, corner.y, corner.x + width, corner.y + height};
    // A corner stored for a screen that is gone would leave the window out of reach.
    if (!MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL)) {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        corner = {work.left, work.top};
    }
    SetWindowPos(Window_, HWND_TOPMOST, corner.x, corner.y, width, height, SWP_SHOWWINDOW);
    ShowControls();
}

void ModeView::Apply(const ModeChange& change, const std::function<void()>& writeSettings) {
    if (!change.Changed) {
        return;
    }
    ShowControls();
    if (change.Write == SettingsWrite::BeforeResize) {
        writeSettings();
    }
    Size(change.Size);
    if (change.FocusNewTask) {
        SetFocus(GetDlgItem(Window_, IDC_NEW_TASK));
    }
    if (change.Write == SettingsWrite::AfterResize) {
        writeSettings();
    }
}

bool ModeView::InView(int id) const {
    return IsWindowVisible(GetDlgItem(Window_, id)) != FALSE;
}

void ModeView::ShowControls() {
    for (Arrow arrow : ALL_ARROWS) {
        ShowWindow(GetDlgItem(Window_, ArrowId(arrow)),
                   Modes_.ArrowShown(arrow) ? SW_SHOWNORMAL : SW_HIDE);
    }
    ShowWindow(GetDlgItem(Window_, IDC_NOW_LABEL),
               Modes_.NowLabelShown() ? SW_SHOWNORMAL : SW_HIDE);
    // A control below or beside the view is hidden, so that neither Tab nor a key reaches it.
    const WindowSize size = SizeOf(Modes_.Mode());
    const int width = Scaled(size.Width);
    const int height = Scaled(size.Height);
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
        const bool inView = r.left - window.left < width && r.top - window.top < height;
        ShowWindow(child, inView ? SW_SHOWNA : SW_HIDE);
    }
    const HWND focus = GetFocus();
    if (focus && focus != Window_ && IsChild(Window_, focus) && !IsWindowVisible(focus)) {
        SetFocus(Window_);
    }
}

void ModeView::Size(WindowSize size) {
    // Keeps the top-left corner, unless a panel would reach past the bottom of the work area:
    // then the window rises just enough while it is open, and goes back when it closes.
    RECT now{};
    GetWindowRect(Window_, &now);
    POINT corner = LiftedFrom_.value_or(POINT{now.left, now.top});
    LiftedFrom_.reset();
    const int width = Scaled(size.Width);
    const int height = Scaled(size.Height);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(Window_, MONITOR_DEFAULTTONEAREST), &monitor) &&
        corner.y + height > monitor.rcWork.bottom) {
        LiftedFrom_ = corner;
        corner.y = std::max(monitor.rcWork.top, monitor.rcWork.bottom - height);
    }
    SetWindowPos(Window_, HWND_TOPMOST, corner.x, corner.y, width, height, 0);
}

} // namespace murvel
