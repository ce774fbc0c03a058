#include "controller/TemplatePixels.h"

#include <gtest/gtest.h>

namespace murvel {
namespace {

bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

TEST(TemplatePixels, DialogUnitsGiveTheDescribedPixels) {
    struct Case {
        const char* What;
        int X, Y, Width, Height, Dpi;
        ScreenRect Pixels;
    };
    const Case cases[] = {
        // The strip: 239 units across is 418 pixels, 420 with the window's edge; the first
        // panel starts 48 units down, at 72 pixels.
        {"the dialog's width", 0, 0, 239, 48, 96, {0, 0, 418, 72}},
        {"the current task's box", 18, 7, 176, 21, 96, {32, 11, 308, 31}},
        {"Add", 199, 56, 25, 14, 96, {348, 84, 44, 21}},
        {"the colour boxes' row", 40, 80, 17, 12, 96, {70, 120, 30, 18}},
        // Scaled for the screen's dots per inch, as the described sizes are.
        {"at 144 dpi", 0, 0, 239, 48, 144, {0, 0, 627, 108}},
        {"at 120 dpi", 18, 7, 176, 21, 120, {39, 13, 385, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(TemplatePixels::Of(c.X, c.Y, c.Width, c.Height, c.Dpi) == c.Pixels) << c.What;
    }
}

TEST(TemplatePixels, NeighboursMeetWithoutGapOrOverlap) {
    for (const int dpi : {96, 120, 144, 192}) {
        for (int x = 0; x < 40; ++x) {
            const ScreenRect left = TemplatePixels::Of(x, x, 3, 5, dpi);
            const ScreenRect right = TemplatePixels::Of(x + 3, x + 5, 4, 2, dpi);
            EXPECT_EQ(left.Right(), right.Left) << x << " at " << dpi;
            EXPECT_EQ(left.Bottom(), right.Top) << x << " at " << dpi;
        }
    }
}

TEST(TemplatePixels, EveryControlOfTheTemplateLiesInTheWidestWindow) {
    for (const ControlTemplate& control : QUEUE_TEMPLATE) {
        const ScreenRect r = TemplatePixels::Of(control, 96);
        if (control.Kind == ControlKind::DropList) {
            continue; // its height is the open list's
        }
        EXPECT_LE(r.Right(), 418) << control.Text;
        EXPECT_LE(r.Bottom(), 150) << control.Text;
    }
}

TEST(TemplatePixels, AboutAreasLieInThePictureOneBelowTheOther) {
    const ScreenRect areas[] = {ABOUT_SITE_AREA, ABOUT_SITE2_AREA, ABOUT_MANUAL_AREA};
    for (const ScreenRect& area : areas) {
        EXPECT_GE(area.Left, ABOUT_PICTURE.Left);
        EXPECT_LE(area.Right(), ABOUT_PICTURE.Right());
        EXPECT_LE(area.Bottom(), ABOUT_PICTURE.Bottom());
    }
    EXPECT_LE(ABOUT_SITE_AREA.Bottom(), ABOUT_SITE2_AREA.Top);
    EXPECT_LE(ABOUT_SITE2_AREA.Bottom(), ABOUT_MANUAL_AREA.Top);
}

} // namespace
} // namespace murvel
