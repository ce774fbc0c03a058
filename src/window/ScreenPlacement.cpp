#include "window/ScreenPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>

namespace murvel {

QPoint ScreenPlacement::StartCorner(const QPoint& stored, const QSize& size) {
    // A corner stored for a screen that is gone would leave the window out of reach.
    const QRect wanted(stored, size);
    const auto screens = QGuiApplication::screens();
    const bool seen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->geometry().intersects(wanted);
    });
    if (!seen && QGuiApplication::primaryScreen())
        return QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    return stored;
}

QPoint ScreenPlacement::Fit(const QPoint& pos, int height, int compactHeight,
                            const QScreen* fallback) {
    const QPoint home = Lifted_ ? LiftedFrom_ : pos;
    QPoint shown = home;
    if (height > compactHeight) {
        const QScreen* screen = QGuiApplication::screenAt(home);
        if (!screen)
            screen = fallback;
        if (screen) {
            const QRect area = screen->availableGeometry();
            const int lowest = area.bottom() + 1 - height;
            if (home.y() > lowest)
                shown.setY(std::max(area.top(), lowest));
        }
    }
    Lifted_ = shown != home;
    LiftedFrom_ = home;
    return shown;
}

} // namespace murvel
