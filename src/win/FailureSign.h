#pragma once

#include "controller/WindowView.h"

#include <windows.h>

#include <string>
#include <vector>

namespace murvel {

/**
 * The sign of a failure that stands, blocking nothing: the count in red, a red frame round the
 * window, and the reasons in a tool tip over it.
 */
class FailureSign final {
public:
    /**
     * Makes the tool tip over window, and the current task's over taskArea (client
     * coordinates); without one the count and the frame still show.
     */
    void Create(HWND window, HINSTANCE instance, const RECT& taskArea);
    /** The current task's whole text over its label; empty for none. */
    void ShowTask(const std::wstring& text);
    /** Shows the sign's lines (none takes it down) in its colour; redraws when they changed. */
    void Show(const FailureSignView& sign);
    bool Shown() const { return Failing_; }
    /** Draws the frame inside the client area when the sign is up. */
    void Paint(HDC dc) const;
    /** The colour of a static control's text: red for the count while the sign is up. */
    COLORREF TextColour(int controlId, int countId) const;

private:
    HWND Window_ = nullptr;
    HWND ToolTip_ = nullptr;
    std::wstring Tip_;
    bool Failing_ = false;
    std::wstring Task_;
    COLORREF Colour_ = RGB(0, 0, 0);
};

} // namespace murvel
