#pragma once

#include <windows.h>

namespace murvel {

/**
 * The four arrows as buttons: the template has them as texts, which a screen reader reads as
 * "▼" and the keyboard cannot reach. Each is made anew as an owner-drawn button in the same
 * place and tab order, named by what it does, and drawn as the arrow it was.
 */
class ArrowButtons final {
public:
    /** Puts a button in place of each arrow text of dialog; call once its layout is done. */
    static void Replace(HWND dialog);
    /** Draws an arrow button on background; false for any other control. */
    static bool Draw(const DRAWITEMSTRUCT& item, HBRUSH background, COLORREF text);
};

} // namespace murvel
