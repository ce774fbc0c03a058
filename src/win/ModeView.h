#pragma once

#include "controller/WindowModes.h"

#include <windows.h>

#include <functional>
#include <optional>

namespace murvel {

/** The control id of an arrow. */
int ArrowId(Arrow arrow);

/**
 * The window's modes applied to the dialog: its size (lifted onto the screen while a panel is
 * open), the arrows and the label the mode shows, and only the controls in view shown.
 */
class ModeView final {
public:
    /** The dialog the modes apply to; nothing is done before. */
    void Attach(HWND window) { Window_ = window; }
    const WindowModes& Modes() const { return Modes_; }
    WindowModes& Modes() { return Modes_; }

    /** Shows the window at corner in the compact or folded mode, on a screen that exists. */
    void Place(POINT corner, bool folded);
    /** Applies a change of mode; writeSettings runs before or after the resize as it asks. */
    void Apply(const ModeChange& change, const std::function<void()>& writeSettings);
    /** Where the window stands now is its place from now on (the user moved it). */
    void Settle() { LiftedFrom_.reset(); }
    /** Whether the control is shown in the present mode. */
    bool InView(int id) const;

private:
    void ShowControls();
    void Size(WindowSize size);
    int Scaled(int pixels) const;

    HWND Window_ = nullptr;
    WindowModes Modes_{false};
    std::optional<POINT> LiftedFrom_; // where a panel lifted the window from
};

} // namespace murvel
