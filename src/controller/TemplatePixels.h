#pragma once

#include "controller/QueueTemplate.h"
#include "controller/WindowView.h"

namespace murvel {

/**
 * Where the templates' controls stand in pixels whatever face the system gives a dialog: the
 * described face (9 points of ＭＳ Ｐゴシック) makes a dialog unit 7/4 pixels wide and 12/8 high
 * at 96 dots per inch, which gives the window its sizes in pixels (420 wide for 239 units, a
 * panel edge every 48 units at 72 pixels).
 */
class TemplatePixels final {
public:
    /// The described face's dialog base units at 96 dots per inch.
    static constexpr int BASE_X = 7;
    static constexpr int BASE_Y = 12;

    /** The pixel rectangle of a template rectangle in dialog units at dpi. */
    static ScreenRect Of(int x, int y, int width, int height, int dpi);
    static ScreenRect Of(const ControlTemplate& control, int dpi) {
        return Of(control.X, control.Y, control.Width, control.Height, dpi);
    }
};

/// The lines of the about picture (320 x 240 pixels) a click opens, in picture pixels: the
/// maker's name, the address and マニュアル, wherever the dialog units of the box come to.
inline constexpr ScreenRect ABOUT_PICTURE{0, 0, 320, 240};
inline constexpr ScreenRect ABOUT_SITE_AREA{42, 153, 78, 18};
inline constexpr ScreenRect ABOUT_SITE2_AREA{40, 171, 136, 16};
inline constexpr ScreenRect ABOUT_MANUAL_AREA{10, 190, 57, 15};

} // namespace murvel
