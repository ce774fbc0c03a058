#include "controller/ScreenFit.h"

#include <algorithm>
#include <cstdint>

namespace murvel {

namespace {

std::int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
    const std::int64_t w = std::min(a.Right(), b.Right()) - std::max(a.Left, b.Left);
    const std::int64_t h = std::min(a.Bottom(), b.Bottom()) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The screen that shows most of the rectangle; the primary one when none shows any of it.
const ScreenArea& Holding(const ScreenRect& rect, const std::vector<ScreenArea>& screens) {
    const ScreenArea* best = &screens.front();
    std::int64_t most = 0;
    for (const ScreenArea& screen : screens) {
        const std::int64_t shown = Overlap(screen.Whole, rect);
        if (shown > most) {
            most = shown;
            best = &screen;
        }
    }
    return *best;
}

int Clamp(int value, int low, int high) {
    // A window larger than the area keeps its left or top edge on it.
    return std::max(low, std::min(value, high));
}

} // namespace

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

ScreenPoint ScreenFit::OnScreen(ScreenPoint at, const std::vector<ScreenArea>& screens) {
    if (screens.empty())
        return at;
    ScreenPoint best = at;
    std::int64_t nearest = -1;
    for (const ScreenArea& screen : screens) {
        const ScreenRect& r = screen.Whole;
        if (r.Width <= 0 || r.Height <= 0)
            continue;
        const ScreenPoint in{Clamp(at.X, r.Left, r.Right() - 1),
                             Clamp(at.Y, r.Top, r.Bottom() - 1)};
        const std::int64_t dx = in.X - at.X;
        const std::int64_t dy = in.Y - at.Y;
        const std::int64_t distance = dx * dx + dy * dy;
        if (nearest < 0 || distance < nearest) {
            nearest = distance;
            best = in;
        }
    }
    return best;
}

ScreenPoint ScreenFit::Fit(ScreenPoint pos, WindowSize from, WindowSize to,
                           const std::vector<ScreenArea>& screens) {
    if (!Moved_) {
        Home_ = pos;
        HomeSize_ = from;
    }
    const bool grown = to.Width > HomeSize_.Width || to.Height > HomeSize_.Height;
    ScreenPoint shown = Home_;
    if (grown && !screens.empty()) {
        const ScreenRect home{Home_.X, Home_.Y, HomeSize_.Width, HomeSize_.Height};
        const ScreenRect area = Holding(home, screens).Available;
        shown.X = Clamp(Home_.X, area.Left, area.Right() - to.Width);
        shown.Y = Clamp(Home_.Y, area.Top, area.Bottom() - to.Height);
    }
    Moved_ = shown != Home_;
    return shown;
}

} // namespace murvel
