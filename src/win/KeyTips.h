#pragma once

#include <windows.h>

namespace murvel {

/**
 * The tool tips that show the Alt letter of each control that has one ("Del (Alt+D)"). The
 * captions carry no underlined letter: in a dialog a marked letter pressed without Alt would
 * press its button whenever a button has the focus.
 */
class KeyTips final {
public:
    /** Adds a tip to every control of window with a key; call after the captions are set. */
    void Create(HWND window, HINSTANCE instance);

private:
    HWND ToolTip_ = nullptr;
};

} // namespace murvel
