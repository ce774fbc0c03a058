#include "controller/ScreenFit.h"

#include <algorithm>

namespace murvel {

ScreenPoint ScreenFit::StartCorner(ScreenPoint stored, WindowSize size,
                                   const std::vector<ScreenArea>& screens) {
    // A corner stored for a screen that is gone would leave the window out of reach.
    const ScreenRect wanted{stored.X, stored.Y, size.Width, size.Height};
    const bool seen = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
        return screen.Whole.Intersects(wanted);
    });
    if (!seen && !screens.empty())
        return {screens.front().Available.Left, screens.front().Available.Top};
    return stored;
}

ScreenPoint ScreenFit::Fit(ScreenPoint pos, int height, int compactHeight,
                           const std::vector<ScreenArea>& screens) {
    const ScreenPoint home = Lifted_ ? LiftedFrom_ : pos;
    ScreenPoint shown = home;
    if (height > compactHeight && !screens.empty()) {
        const auto on = std::find_if(screens.begin(), screens.end(),
                                     [&](const ScreenArea& s) { return s.Whole.Contains(home); });
        const ScreenRect area = (on != screens.end() ? *on : screens.front()).Available;
        const int lowest = area.Bottom() - height;
        if (home.Y > lowest)
            shown.Y = std::max(area.Top, lowest);
    }
    Lifted_ = shown != home;
    LiftedFrom_ = home;
    return shown;
}

} // namespace murvel
