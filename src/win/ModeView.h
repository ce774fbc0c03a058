#pragma once

#include "controller/WindowModes.h"
#include "controller/WindowView.h"

#include <windows.h>

#include <vector>

namespace murvel {

/** The control id of an arrow. */
int ArrowId(Arrow arrow);

/**
 * The window's modes carried out on the dialog: the arrows and the label the mode shows, only
 * the controls in view shown, its size and corner, topmost.
 */
class ModeView final {
public:
    /** The dialog the modes apply to; nothing is done before. */
    void Attach(HWND window) { Window_ = window; }

    /** Shows the arrows, the label and the controls the modes leave in view. */
    void ShowMode(const WindowModes& modes);
    /** Shows the window at corner with size, topmost. */
    void ShowAt(ScreenPoint corner, WindowSize size);
    /** Gives the window a new size and corner, topmost. */
    void Resize(ScreenPoint corner, WindowSize size);
    /** Window sizes are pixels at 96 dots per inch; the dialog's units grow with the screen's. */
    WindowSize DeviceSize(WindowSize logical) const;
    /** The monitors, the primary one first. */
    static std::vector<ScreenArea> Screens();
    /** Whether the control is shown in the present mode. */
    bool InView(int id) const;

private:
    void ShowControls();

    HWND Window_ = nullptr;
    WindowMode Mode_ = WindowMode::Compact;
};

} // namespace murvel
