// The window's rules without a toolkit: the modes the arrows and the fold lead to, the settings
// exchange, and the gestures on the surface.
#include "controller/SettingsExchange.h"
#include "controller/SurfaceGestures.h"
#include "controller/WindowModes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murvel {
namespace {

// A step: an arrow, or F for a double-click on the surface.
enum Step { OE, CE, OS, CS, F };

struct ModeCase {
    const char* Name;
    std::vector<Step> Steps;
    WindowMode Mode;
    WindowSize Size;
    std::vector<Arrow> InView;
    bool NowLabel;
    SettingsWrite LastWrite;
};

class WindowModesTest : public testing::TestWithParam<ModeCase> {};

TEST_P(WindowModesTest, StepsLeadToTheMode) {
    const ModeCase& c = GetParam();
    WindowModes modes(false);
    ModeChange last;
    for (Step step : c.Steps) {
        last = step == F ? modes.ToggleFold() : modes.Click(static_cast<Arrow>(step));
        ASSERT_TRUE(last.Changed);
        EXPECT_EQ(last.To, modes.Mode());
    }
    EXPECT_EQ(modes.Mode(), c.Mode);
    EXPECT_EQ(SizeOf(modes.Mode()).Width, c.Size.Width);
    EXPECT_EQ(SizeOf(modes.Mode()).Height, c.Size.Height);
    std::vector<Arrow> inView;
    for (Arrow a :
         {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings, Arrow::CloseSettings}) {
        if (modes.ArrowInView(a)) {
            inView.push_back(a);
        }
    }
    EXPECT_EQ(inView, c.InView);
    EXPECT_EQ(modes.NowLabelShown(), c.NowLabel);
    if (!c.Steps.empty()) {
        EXPECT_EQ(last.To, c.Mode);
        EXPECT_EQ(last.Size.Width, c.Size.Width);
        EXPECT_EQ(last.Size.Height, c.Size.Height);
        EXPECT_EQ(last.Write, c.LastWrite);
    }
}

const std::vector<Arrow> OPEN{Arrow::OpenEntry};
const std::vector<Arrow> ENTRY{Arrow::CloseEntry, Arrow::OpenSettings};
const std::vector<Arrow> SETTINGS{Arrow::CloseSettings};
// The window's sizes in pixels, edge included.
constexpr WindowSize SQUARE_PX{30, 30};
constexpr WindowSize COMPACT_PX{420, 72};
constexpr WindowSize ENTRY_PX{420, 115};
constexpr WindowSize SETTINGS_PX{420, 150};
constexpr SettingsWrite AFTER = SettingsWrite::AfterResize;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowModesTest,
    testing::Values(
        ModeCase{"Compact", {}, WindowMode::Compact, COMPACT_PX, OPEN, true, SettingsWrite::Never},
        ModeCase{"Entry", {OE}, WindowMode::Entry, ENTRY_PX, ENTRY, true, AFTER},
        ModeCase{"EntryClosed", {OE, CE}, WindowMode::Compact, COMPACT_PX, OPEN, true, AFTER},
        ModeCase{"Settings",
                 {OE, OS},
                 WindowMode::Settings,
                 SETTINGS_PX,
                 SETTINGS,
                 true,
                 SettingsWrite::Never},
        ModeCase{"SettingsClosed",
                 {OE, OS, CS},
                 WindowMode::Compact,
                 COMPACT_PX,
                 OPEN,
                 true,
                 SettingsWrite::BeforeResize},
        ModeCase{"EntryAfterSettings",
                 {OE, OS, CS, OE},
                 WindowMode::Entry,
                 ENTRY_PX,
                 ENTRY,
                 true,
                 AFTER},
        ModeCase{
            "FoldedFromSettings", {OE, OS, F}, WindowMode::Square, SQUARE_PX, {}, false, AFTER},
        ModeCase{"UnfoldedToCompact",
                 {OE, OS, F, F},
                 WindowMode::Compact,
                 COMPACT_PX,
                 OPEN,
                 true,
                 AFTER},
        ModeCase{"EntryAfterUnfolding",
                 {OE, F, F, OE},
                 WindowMode::Entry,
                 ENTRY_PX,
                 ENTRY,
                 true,
                 AFTER}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.Name); });

TEST(WindowModes, ArrowsOutOfViewDoNothing) {
    WindowModes modes(true);
    EXPECT_EQ(modes.Mode(), WindowMode::Square);
    EXPECT_FALSE(modes.Click(Arrow::OpenEntry).Changed);
    modes.ToggleFold();
    EXPECT_FALSE(modes.Click(Arrow::CloseSettings).Changed); // shown, but below compact
    EXPECT_TRUE(modes.ArrowShown(Arrow::CloseSettings));
    EXPECT_TRUE(modes.Click(Arrow::OpenEntry).FocusNewTask);
}

struct ExchangeCase {
    const char* Name;
    SettingsBoxTexts Boxes;
    bool Refused;
    SettingsBox Box;
    const char* Message;
    Settings Taken;
};

Settings With(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t alpha) {
    Settings s;
    s.Color_R = r;
    s.Color_G = g;
    s.Color_B = b;
    s.Transparent = alpha;
    return s;
}

class SettingsExchangeTest : public testing::TestWithParam<ExchangeCase> {};

TEST_P(SettingsExchangeTest, TakesBoxesInOrder) {
    const ExchangeCase& c = GetParam();
    const ExchangeResult result = ExchangeSettings(With(1, 2, 3, 4), c.Boxes);
    ASSERT_EQ(result.Refusal.has_value(), c.Refused);
    if (c.Refused) {
        EXPECT_EQ(result.Refusal->Box, c.Box);
        EXPECT_EQ(result.Refusal->Message, c.Message);
    }
    EXPECT_EQ(result.Taken.Color_R, c.Taken.Color_R);
    EXPECT_EQ(result.Taken.Color_G, c.Taken.Color_G);
    EXPECT_EQ(result.Taken.Color_B, c.Taken.Color_B);
    EXPECT_EQ(result.Taken.Transparent, c.Taken.Transparent);
}

constexpr const char* NOT_INT = "整数を入力してください。";
constexpr const char* RANGE = "0 から 255 までの整数を入力してください。";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsExchangeTest,
    testing::Values(
        ExchangeCase{"AllTaken", {" 10", "20\t", "+30", "40"}, false, {}, "", With(10, 20, 30, 40)},
        ExchangeCase{"RedNotInt",
                     {"x", "20", "30", "40"},
                     true,
                     SettingsBox::Red,
                     NOT_INT,
                     With(1, 2, 3, 4)},
        // Alpha comes second: red is stored, blue and green not yet read.
        ExchangeCase{"AlphaOutOfRange",
                     {"10", "x", "y", "300"},
                     true,
                     SettingsBox::Alpha,
                     RANGE,
                     With(10, 2, 3, 300)},
        ExchangeCase{
            "BlueHasNoRange", {"10", "20", "-7", "40"}, false, {}, "", With(10, 20, -7, 40)},
        ExchangeCase{"GreenLastStoredThenRefused",
                     {"10", "256", "30", "40"},
                     true,
                     SettingsBox::Green,
                     RANGE,
                     With(10, 256, 30, 40)},
        ExchangeCase{"EmptyIsNotInt",
                     {"10", "20", "", "40"},
                     true,
                     SettingsBox::Blue,
                     NOT_INT,
                     With(10, 2, 3, 40)}),
    [](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.Name); });

// The box holds 512 bytes, so a multibyte text is refused by its bytes, not its characters.
TEST(SettingsExchange, NewTaskBoxRefusesMoreBytesThanItHolds) {
    EXPECT_FALSE(ExchangeNewTask(std::string(512, 'a')));
    EXPECT_FALSE(ExchangeNewTask(""));
    const std::optional<ExchangeRefusal> ascii = ExchangeNewTask(std::string(513, 'a'));
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->Box, SettingsBox::NewTask);
    EXPECT_EQ(ascii->Message, "512 文字以内で入力してください。");
    std::string wide;
    for (int i = 0; i < 171; ++i)
        wide += "\xe3\x81\x82"; // あ: 171 characters, 513 bytes
    EXPECT_TRUE(ExchangeNewTask(wide));
}

TEST(SettingsExchange, OpacityNeverBelowTheLowestApplied) {
    const struct {
        std::int32_t Stored;
        int Applied;
    } cases[] = {{255, 255}, {50, 50}, {49, 50}, {0, 50}, {-1, 255}, {256 + 10, 50}, {300, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(AppliedOpacity(c.Stored), c.Applied) << c.Stored;
}

TEST(SurfaceGestures, MoveStartsOncePastTheDragDistance) {
    SurfaceGestures g;
    EXPECT_EQ(g.Move(50, 50, 10), SurfaceAction::None); // not pressed
    g.Press(100, 100);
    EXPECT_EQ(g.Move(104, 105, 10), SurfaceAction::None);
    EXPECT_EQ(g.Move(105, 105, 10), SurfaceAction::StartMove);
    EXPECT_EQ(g.Move(150, 150, 10), SurfaceAction::None); // started already
    EXPECT_EQ(g.PressX(), 100);
    g.Release();
    EXPECT_EQ(g.Move(200, 200, 10), SurfaceAction::None);
}

TEST(SurfaceGestures, DoubleClickFoldsOnlyWhenItBeganOnTheSurface) {
    SurfaceGestures g;
    g.Press(1, 1);
    EXPECT_EQ(g.DoubleClick(), SurfaceAction::ToggleFold);
    EXPECT_EQ(g.DoubleClick(), SurfaceAction::None); // one fold per double-click
    g.Press(1, 1);
    g.ArrowClicked(); // the arrow took the first click of this double-click
    EXPECT_EQ(g.DoubleClick(), SurfaceAction::None);
}

} // namespace
} // namespace murvel
