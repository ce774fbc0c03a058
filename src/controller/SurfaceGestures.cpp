#include "controller/SurfaceGestures.h"

#include <cstdlib>

namespace murvel {

void SurfaceGestures::Press(int x, int y) {
    PressX_ = x;
    PressY_ = y;
    Armed_ = true;
    ++SurfacePresses_;
}

SurfaceAction SurfaceGestures::Move(int x, int y, int dragDistance) {
    if (!Armed_ || std::abs(x - PressX_) + std::abs(y - PressY_) < dragDistance) {
        return SurfaceAction::None;
    }
    Armed_ = false;
    return SurfaceAction::StartMove;
}

SurfaceAction SurfaceGestures::DoubleClick() {
    const bool ours = SurfacePresses_ > 0;
    SurfacePresses_ = 0;
    return ours ? SurfaceAction::ToggleFold : SurfaceAction::None;
}

} // namespace murvel
