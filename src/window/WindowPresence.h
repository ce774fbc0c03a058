#pragma once

#include <optional>

class QWidget;

namespace murvel {

class Platform;

/**
 * Whether the window is shown and in front: the tray's double-click and its 表示, and the
 * window's part in a run of the tray menu.
 */
class WindowPresence final {
public:
    WindowPresence(QWidget& window, Platform& platform) : Window_(window), Platform_(platform) {}

    /** Shows a hidden window, hides a shown one. */
    void Toggle();
    /** The menu's 表示: as Toggle, but a shown window that is not in front comes forward. */
    void ShowCommand();
    /** Before and after the window's own run of the tray menu. */
    void BeginMenu();
    void EndMenu();

private:
    QWidget& Window_;
    Platform& Platform_;
    std::optional<bool> ActiveBeforeMenu_; // while the menu runs
};

} // namespace murvel
