#include "window/WindowPresence.h"

#include "platform/Platform.h"

#include <QWidget>

namespace murvel {

void WindowPresence::BeginMenu() {
    // The menu closes when clicked away only once the window is active; whether it was
    // before tells 表示 what to do.
    ActiveBeforeMenu_ = Window_.isActiveWindow();
    if (Window_.isVisible())
        Window_.activateWindow();
}

void WindowPresence::EndMenu() {
    ActiveBeforeMenu_.reset();
}

void WindowPresence::ShowCommand() {
    // Shown but not in front (covered, or another window has the keys): bring it forward
    // rather than hide what the user is looking for.
    const bool active = ActiveBeforeMenu_.value_or(Window_.isActiveWindow());
    if (Window_.isVisible() && !active) {
        Window_.raise();
        Window_.activateWindow();
        return;
    }
    Toggle();
}

void WindowPresence::Toggle() {
    if (Window_.isVisible()) {
        Window_.hide();
        return;
    }
    // The window manager forgets the states of hidden windows.
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    Window_.show();
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    Window_.raise();
    Window_.activateWindow();
}

} // namespace murvel
