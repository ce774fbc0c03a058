#include "win/FailureSign.h"

#include "win/WinText.h"

#include <commctrl.h>

namespace murvel {

namespace {

constexpr UINT_PTR TASK_TOOL = 1;

} // namespace

void FailureSign::Create(HWND window, HINSTANCE instance, const RECT& taskArea) {
    Window_ = window;
    ToolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window,
                               nullptr, instance, nullptr);
    if (!ToolTip_) {
        return;
    }
    // The first tool that holds the pointer is shown: the task's label before the window.
    // A tool without text shows nothing, so one tooltip serves both.
    TOOLINFOW task{};
    task.cbSize = sizeof(task);
    task.uFlags = TTF_SUBCLASS;
    task.hwnd = window;
    task.uId = TASK_TOOL;
    task.rect = taskArea;
    task.lpszText = Task_.data();
    SendMessageW(ToolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&task));
    // The labels pass the mouse to the window, so one tool on the window covers them too.
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window;
    info.uId = reinterpret_cast<UINT_PTR>(window);
    info.lpszText = Tip_.data();
    SendMessageW(ToolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(ToolTip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void FailureSign::ShowTask(const std::wstring& text) {
    if (text == Task_) {
        return;
    }
    Task_ = text;
    if (ToolTip_) {
        TOOLINFOW task{};
        task.cbSize = sizeof(task);
        task.hwnd = Window_;
        task.uId = TASK_TOOL;
        task.lpszText = Task_.data();
        SendMessageW(ToolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&task));
    }
}

void FailureSign::Show(const FailureSignView& sign) {
    Colour_ = RGB(sign.Colour.R, sign.Colour.G, sign.Colour.B);
    std::wstring tip;
    for (const std::string& line : sign.Lines) {
        if (!tip.empty()) {
            tip += L"\r\n";
        }
        tip += WideFromUtf8(line);
    }
    if (tip == Tip_ && sign.Failing == Failing_) {
        return;
    }
    Tip_ = tip;
    Failing_ = sign.Failing;
    if (ToolTip_) {
        TOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.hwnd = Window_;
        info.uId = reinterpret_cast<UINT_PTR>(Window_);
        info.lpszText = Tip_.data();
        SendMessageW(ToolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
    if (Window_) {
        InvalidateRect(Window_, nullptr, TRUE);
    }
}

void FailureSign::Paint(HDC dc) const {
    if (!Shown()) {
        return;
    }
    RECT r;
    GetClientRect(Window_, &r);
    const HBRUSH red = CreateSolidBrush(Colour_);
    FrameRect(dc, &r, red);
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, red);
    DeleteObject(red);
}

COLORREF FailureSign::TextColour(int controlId, int countId) const {
    return Shown() && controlId == countId ? Colour_ : RGB(0, 0, 0);
}

} // namespace murvel
