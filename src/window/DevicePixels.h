#pragma once

#include "controller/WindowView.h"

namespace murvel {

/**
 * Points of the desktop between Qt's scaled pixels and the device's. Qt keeps each screen's
 * top-left corner where the device has it and divides the rest by the screen's scale.
 */
class DevicePixels final {
public:
    static ScreenPoint ToDevice(ScreenPoint logical);
    static ScreenPoint FromDevice(ScreenPoint device);
};

} // namespace murvel
