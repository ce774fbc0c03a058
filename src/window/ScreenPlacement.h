#pragma once

#include <QPoint>
#include <QSize>

class QScreen;

namespace murvel {

/** Where the window may stand on the screens there are. */
class ScreenPlacement final {
public:
    /** The stored corner, or the primary screen's top-left when no screen shows the window. */
    static QPoint StartCorner(const QPoint& stored, const QSize& size);

    /**
     * Where a window whose own place is at (or, while lifted, was at) pos shows with height: a
     * panel that would reach past the bottom of the screen's available area lifts it just
     * enough, and a smaller size puts it back where it was.
     */
    QPoint Fit(const QPoint& pos, int height, int compactHeight, const QScreen* fallback);
    /** Where the window stands now is its own place (after a drag). */
    void Settle() { Lifted_ = false; }

private:
    QPoint LiftedFrom_;
    bool Lifted_ = false;
};

} // namespace murvel
