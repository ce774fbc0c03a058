#pragma once

#include "controller/WindowView.h"

#include <vector>

namespace murvel {

/** Where the window may stand on the screens there are. */
class ScreenFit final {
public:
    /** The stored corner, or the primary screen's available top-left when no screen shows it. */
    static ScreenPoint StartCorner(ScreenPoint stored, WindowSize size,
                                   const std::vector<ScreenArea>& screens);
    /** A point on the screens: as it is when a screen holds it, else the nearest point of one. */
    static ScreenPoint OnScreen(ScreenPoint at, const std::vector<ScreenArea>& screens);

    /**
     * Where a window whose own place is at (or, while moved aside, was at) pos shows with size
     * to, coming from size from. A window that grows past the size it had at its own place is
     * kept whole inside the available area of the screen that holds that place, on all four
     * edges (the top-left edges win on a screen too small); a window back at that size or
     * smaller goes back to its own place. A window that does not grow stays where the user put
     * it, across an edge too.
     */
    ScreenPoint Fit(ScreenPoint pos, WindowSize from, WindowSize to,
                    const std::vector<ScreenArea>& screens);
    /** Where the window stands now is its own place (after a drag). */
    void Settle() { Moved_ = false; }
    /** Whether the window stands aside from its own place now. */
    bool Moved() const { return Moved_; }

private:
    ScreenPoint Home_;
    WindowSize HomeSize_;
    bool Moved_ = false;
};

} // namespace murvel
