#include "controller/TemplatePixels.h"

namespace murvel {

namespace {

// value * numerator / denominator, rounded as the system's MulDiv rounds (half away from 0).
int Scaled(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

ScreenRect TemplatePixels::Of(int x, int y, int width, int height, int dpi) {
    // As MapDialogRect maps each edge: the right and bottom edges from the units they stand
    // at, so that neighbours meet without a gap.
    const int left = Scaled(x, BASE_X * dpi, 4 * 96);
    const int top = Scaled(y, BASE_Y * dpi, 8 * 96);
    const int right = Scaled(x + width, BASE_X * dpi, 4 * 96);
    const int bottom = Scaled(y + height, BASE_Y * dpi, 8 * 96);
    return {left, top, right - left, bottom - top};
}

} // namespace murvel
