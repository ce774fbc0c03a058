#pragma once

namespace murvel {

/// What a gesture on the window's surface asks for.
enum class SurfaceAction { None, StartMove, ToggleFold };

/**
 * Presses, drags and double-clicks on the window's surface: a press arms a move that starts
 * once the pointer has gone the drag distance; a double-click folds or unfolds only when its
 * first press was on the surface, not one an arrow took (an arrow hides itself or shrinks the
 * window on its press, so the second click lands on the surface). Positions in screen pixels.
 */
class SurfaceGestures final {
public:
    /** A left press on the surface at x, y. */
    void Press(int x, int y);
    /** The pointer moved with the left button down; StartMove once, past dragDistance. */
    SurfaceAction Move(int x, int y, int dragDistance);
    /** The left button went up. */
    void Release() { Armed_ = false; }
    /** An arrow took a click: a double-click now belongs to it. */
    void ArrowClicked() { SurfacePresses_ = 0; }
    /** A left double-click reached the surface. */
    SurfaceAction DoubleClick();

    /** Where the press that armed the move was. */
    int PressX() const { return PressX_; }
    int PressY() const { return PressY_; }

private:
    int PressX_ = 0;
    int PressY_ = 0;
    bool Armed_ = false;
    int SurfacePresses_ = 0;
};

} // namespace murvel
