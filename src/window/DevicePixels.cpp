#include "window/DevicePixels.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>

namespace murvel {

namespace {

// The screen whose rectangle (scaled when device is false) holds the point, else the primary.
const QScreen* ScreenOf(ScreenPoint p, bool device) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        QRect area = screen->geometry();
        if (device)
            area.setSize(area.size() * screen->devicePixelRatio());
        if (area.contains(p.X, p.Y))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

int Scaled(int value, int origin, double factor) {
    return origin + static_cast<int>(std::lround((value - origin) * factor));
}

} // namespace

ScreenPoint DevicePixels::ToDevice(ScreenPoint logical) {
    const QScreen* screen = ScreenOf(logical, false);
    if (screen == nullptr)
        return logical;
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    return {Scaled(logical.X, origin.x(), ratio), Scaled(logical.Y, origin.y(), ratio)};
}

ScreenPoint DevicePixels::FromDevice(ScreenPoint device) {
    const QScreen* screen = ScreenOf(device, true);
    if (screen == nullptr || screen->devicePixelRatio() <= 0)
        return device;
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = 1.0 / screen->devicePixelRatio();
    return {Scaled(device.X, origin.x(), ratio), Scaled(device.Y, origin.y(), ratio)};
}

} // namespace murvel
