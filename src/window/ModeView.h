#pragma once

#include "controller/WindowModes.h"
#include "window/ScreenPlacement.h"

#include <functional>

class QPoint;
class QWidget;

namespace murvel {

class Platform;
struct QueueControls;

/**
 * The window's modes applied to the queue window: its size, the arrows and the "Now:" label
 * shown, a panel kept on the screen, and the focus only on controls in view.
 */
class ModeView final {
public:
    ModeView(QWidget& window, const QueueControls& controls, Platform& platform);

    /** Start-up: shows the window at the stored corner (or in reach), folded or compact. */
    void Place(const QPoint& stored, bool folded);
    /** Carries out a change; write runs before or after the resize, as the change says. */
    void Apply(const ModeChange& change, const std::function<void()>& write);
    /** Keeps the focus and Tab off the controls out of view. */
    void KeepFocusInView();
    /** Where the user dragged the window is its own place from now on. */
    void Settle() { Placement_.Settle(); }

    WindowModes& Modes() { return Modes_; }
    const WindowModes& Modes() const { return Modes_; }

private:
    void SizeWindow(const WindowSize& size);
    void ShowArrows();

    QWidget& Window_;
    const QueueControls& C_;
    Platform& Platform_;
    WindowModes Modes_{false};
    ScreenPlacement Placement_;
};

} // namespace murvel
