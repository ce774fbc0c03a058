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

    /**
     * Where a window whose own place is at (or, while lifted, was at) pos shows with height: a
     * panel taller than the compact strip that would reach past the bottom of its screen's
     * available area lifts it just enough, and a smaller size puts it back where it was. The
     * strip itself stays where the user put it.
     */
    ScreenPoint Fit(ScreenPoint pos, int height, int compactHeight,
                    const std::vector<ScreenArea>& screens);
    /** Where the window stands now is its own place (after a drag). */
    void Settle() { Lifted_ = false; }
    bool Lifted() const { return Lifted_; }

private:
    ScreenPoint LiftedFrom_;
    bool Lifted_ = false;
};

} // namespace murvel
