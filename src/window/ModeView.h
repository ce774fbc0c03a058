#pragma once

#include "controller/WindowModes.h"
#include "controller/WindowView.h"

class QWidget;

namespace murvel {

class Platform;
struct QueueControls;

/**
 * The window's modes carried out on the queue window: the arrows and the "Now:" label shown,
 * its size and corner, and the focus only on controls in view.
 */
class ModeView final {
public:
    ModeView(QWidget& window, const QueueControls& controls, Platform& platform);

    /** Shows the window the first time, at corner with size. */
    void ShowAt(ScreenPoint corner, WindowSize size);
    /** Shows the arrows and the label the modes leave. */
    void ShowMode(const WindowModes& modes);
    /** Takes a size and a corner, and brings the window forward. */
    void Resize(ScreenPoint corner, WindowSize size);
    /** Keeps the focus and Tab off the controls out of view. */
    void KeepFocusInView();
    /** Shown and not cut off by the window's lower edge. */
    bool InView(int id) const;

private:
    QWidget& Window_;
    const QueueControls& C_;
    Platform& Platform_;
};

} // namespace murvel
