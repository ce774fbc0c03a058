#pragma once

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
    /** Makes the tool tip over window; without one the count and the frame still show. */
    void Create(HWND window, HINSTANCE instance);
    /** Shows lines (UTF-8; none takes the sign down) and redraws the window when they changed. */
    void Show(const std::vector<std::string>& lines);
    bool Shown() const { return !Tip_.empty(); }
    /** Draws the frame inside the client area when the sign is up. */
    void Paint(HDC dc) const;
    /** The colour of a static control's text: red for the count while the sign is up. */
    COLORREF TextColour(int controlId, int countId) const;

private:
    HWND Window_ = nullptr;
    HWND ToolTip_ = nullptr;
    std::wstring Tip_;
};

} // namespace murvel
