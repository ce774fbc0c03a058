#pragma once

#include <windows.h>

namespace murvel {

/**
 * The queue window's captions in the chosen language: the resource script holds the
 * template's own.
 */
class LocalCaptions final {
public:
    /** Sets the captions of the dialog's controls, which stand in template order. */
    static void Apply(HWND dialog);
};

} // namespace murvel
