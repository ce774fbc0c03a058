// The queue window's rules through the controller, with a view that records what it is asked:
// the same rules for every front end, run on Linux and under Wine alike.
#include "controller/ControlIds.h"
#include "controller/QueueController.h"
#include "controller/QueueTips.h"
#include "controller/TrayCommands.h"
#include "controller/WindowTexts.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::TestFolder;

// Records what the controller asks and answers as a window would; InView follows the mode as
// the template's rows do.
class RecordingView final : public WindowView {
public:
    explicit RecordingView(const TestFolder& folder) : Folder_(folder) {}

    void ShowQueue(const QueueView& view) override {
        Now = view.CurrentText;
        Others.assign(view.Others.begin(), view.Others.begin() + view.OtherCount());
        Log.push_back("queue " + Now);
    }
    void ShowTips(const QueueTips& tips) override { Tips = tips; }
    std::size_t TrayTipLimit() const override { return TipLimit; }
    void ShowFailures(const FailureSignView& sign) override { Sign = sign; }
    void ShowSettings(const Settings& settings) override { Boxes = settings; }
    void ClearNewTask() override { BoxTexts[SettingsBox::NewTask].clear(); }
    void SetLook(Rgb background, int opacity) override {
        Background = background;
        Opacity = opacity;
        Log.push_back("look");
    }
    void ShowMode(const WindowModes& modes) override { Mode = modes.Mode(); }
    void ShowAt(ScreenPoint corner, WindowSize size) override {
        At = corner;
        Size = size;
        Log.push_back("show");
    }
    void Resize(ScreenPoint corner, WindowSize size) override {
        At = corner;
        Size = size;
        Log.push_back(std::string("resize ") + (Written() ? "written" : "unwritten"));
    }
    ScreenPoint Corner() const override { return At; }
    std::vector<ScreenArea> Screens() const override { return ScreenList; }
    bool InView(int id) const override {
        switch (id) {
        case IDC_DEL:
        case IDC_SKIP:
        case IDC_NEXT_LIST:
            return Mode != WindowMode::Square;
        case IDC_ADD:
            return Mode == WindowMode::Entry || Mode == WindowMode::Settings;
        default:
            return false;
        }
    }
    std::string BoxText(SettingsBox box) const override {
        const auto found = BoxTexts.find(box);
        return found == BoxTexts.end() ? std::string() : found->second;
    }
    void FocusBox(SettingsBox box, bool selectAll) override {
        Log.push_back("focus box " + std::to_string(static_cast<int>(box)) +
                      (selectAll ? " selected" : ""));
    }
    void FocusWindow() override { Log.push_back("focus window"); }
    void OpenList() override { Log.push_back("open list"); }
    void Notice(const std::string& text, NoticeKind kind) override {
        Notices.push_back(text);
        Log.push_back(kind == NoticeKind::Warning ? "warning" : "notice");
    }
    bool AskToEnd(const std::string& text) override {
        Questions.push_back(text);
        return EndAnyway;
    }
    std::optional<std::string> Open(const std::filesystem::path& path) override {
        Opened.push_back(path);
        Log.push_back(std::string("open ") + (Written() ? "written" : "unwritten"));
        return OpenReason;
    }
    void ShowAbout(const std::filesystem::path&) override { Log.push_back("about"); }
    bool Shown() const override { return IsShown; }
    bool InFront() const override { return IsInFront; }
    void SetShown(bool shown) override {
        IsShown = shown;
        IsInFront = shown;
        Log.push_back(shown ? "shown" : "hidden");
    }
    void BringForward() override {
        IsInFront = true;
        Log.push_back("forward");
    }
    void Watch(const std::filesystem::path&) override { Log.push_back("watch"); }
    void StartQuietWait(int milliseconds) override { QuietWait = milliseconds; }
    ScreenPoint ToDevicePoint(ScreenPoint p) const override { return {p.X * Scale, p.Y * Scale}; }
    ScreenPoint FromDevicePoint(ScreenPoint p) const override { return {p.X / Scale, p.Y / Scale}; }
    std::int64_t Milliseconds() const override { return Clock; }
    void Close() override {
        Closed = true;
        Log.push_back("close");
    }

    std::vector<std::string> Log;
    std::string Now;
    std::vector<std::string> Others;
    FailureSignView Sign;
    QueueTips Tips;
    std::size_t TipLimit = 0;
    Settings Boxes;
    std::map<SettingsBox, std::string> BoxTexts;
    Rgb Background;
    int Opacity = -1;
    WindowMode Mode = WindowMode::Compact;
    ScreenPoint At;
    WindowSize Size;
    std::vector<ScreenArea> ScreenList{{{0, 0, 1280, 800}, {0, 0, 1280, 770}}};
    std::vector<std::string> Notices;
    std::vector<std::string> Questions;
    bool EndAnyway = false;
    std::vector<std::filesystem::path> Opened;
    std::optional<std::string> OpenReason;
    bool IsShown = true;
    bool IsInFront = true;
    int QuietWait = 0;
    bool Closed = false;
    int Scale = 1; // device pixels to one of the window's
    std::int64_t Clock = 100000;

private:
    bool Written() const { return std::filesystem::is_regular_file(Folder_ / "pamo.ini"); }

    const TestFolder& Folder_;
};

class ControllerTest : public testing::Test {
protected:
    void Start(std::string_view tasks, std::string_view ini = "") {
        Folder.Write("data.txt", tasks);
        if (!ini.empty())
            Folder.Write("pamo.ini", ini);
        Controller.Start();
    }
    std::string Data() const { return Folder.Read("data.txt").value_or("<none>"); }

    TestFolder Folder;
    RecordingView View{Folder};
    QueueController Controller{View, Folder.Path()};
};

// Each front end shows the same: these were once written twice and differed.

TEST_F(ControllerTest, OutsideEditsAreTakenOnceTheFolderIsQuiet) {
    Start("a\r\n");
    Controller.OnFolderEvent();
    EXPECT_EQ(View.QuietWait, OUTSIDE_EDIT_WAIT_MS);
    EXPECT_EQ(OUTSIDE_EDIT_WAIT_MS, 150);
    View.Log.clear();
    Controller.OnQuietAfterChange(); // nothing changed: no read, no new view
    EXPECT_EQ(View.Log, (std::vector<std::string>{"watch"}));
    Folder.Write("data.txt", "b\r\nc\r\n");
    Controller.OnQuietAfterChange();
    EXPECT_EQ(View.Now, "b");
    EXPECT_EQ(View.Others, (std::vector<std::string>{"c"}));
}

struct LiftCase {
    const char* Name;
    int Top;
    std::vector<Arrow> Arrows; // clicked in turn
    int ShownTop;              // where the window stands after the last
    int Height;
};

class ControllerLiftTest : public ControllerTest, public testing::WithParamInterface<LiftCase> {};

TEST_P(ControllerLiftTest, OnlyAPanelIsLiftedOntoTheScreen) {
    const LiftCase& c = GetParam();
    Start("a\r\n", "[SYSTEM]\r\nLeft=100\r\nTop=" + std::to_string(c.Top) + "\r\n");
    for (Arrow arrow : c.Arrows)
        Controller.OnArrow(arrow);
    EXPECT_EQ(View.At.X, 100);
    EXPECT_EQ(View.At.Y, c.ShownTop);
    EXPECT_EQ(View.Size.Height, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerLiftTest,
    testing::Values(
        // The work area ends at 770: the strip stays where the user put it, even across it.
        LiftCase{"StripAcrossTheEdgeStays", 720, {}, 720, 72},
        LiftCase{"EntryPanelRises", 720, {Arrow::OpenEntry}, 770 - 115, 115},
        LiftCase{"SettingsPanelRisesFurther",
                 720,
                 {Arrow::OpenEntry, Arrow::OpenSettings},
                 770 - 150,
                 150},
        LiftCase{"ClosingPutsItBack",
                 720,
                 {Arrow::OpenEntry, Arrow::OpenSettings, Arrow::CloseSettings},
                 720,
                 72},
        LiftCase{"PanelThatFitsStays", 600, {Arrow::OpenEntry, Arrow::OpenSettings}, 600, 150}),
    [](const testing::TestParamInfo<LiftCase>& info) { return std::string(info.param.Name); });

// The whole window stays on the screen that holds its place whenever it grows, and goes back
// to that place when it is that small again.
struct EdgeCase {
    const char* Name;
    ScreenPoint Stored;
    bool Folded;
    std::vector<std::string> Steps; // "fold" or an arrow
    ScreenPoint Shown;
    WindowSize Size;
    std::vector<ScreenArea> Screens{{{0, 0, 1280, 800}, {0, 0, 1280, 770}}};
};

class ControllerEdgeTest : public ControllerTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(ControllerEdgeTest, GrowingKeepsTheWholeWindowOnItsScreen) {
    const EdgeCase& c = GetParam();
    View.ScreenList = c.Screens;
    Start("a\r\n", "[SYSTEM]\r\nLeft=" + std::to_string(c.Stored.X) +
                       "\r\nTop=" + std::to_string(c.Stored.Y) +
                       "\r\nSquare=" + (c.Folded ? "1" : "0") + "\r\n");
    const std::map<std::string, Arrow> arrows{{"entry", Arrow::OpenEntry},
                                              {"close entry", Arrow::CloseEntry},
                                              {"settings", Arrow::OpenSettings},
                                              {"close settings", Arrow::CloseSettings}};
    for (const std::string& step : c.Steps) {
        if (step == "fold")
            Controller.OnFold();
        else
            Controller.OnArrow(arrows.at(step));
    }
    EXPECT_EQ(View.At, c.Shown);
    EXPECT_EQ(View.Size.Width, c.Size.Width);
    EXPECT_EQ(View.Size.Height, c.Size.Height);
}

const std::vector<ScreenArea> TWO_SCREENS{{{0, 0, 1280, 800}, {0, 0, 1280, 770}},
                                          {{1280, 0, 1024, 768}, {1280, 0, 1024, 768}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerEdgeTest,
    testing::Values(
        EdgeCase{"SquareAtTheRightEdgeUnfoldsOntoTheScreen",
                 {1238, 100},
                 true,
                 {"fold"},
                 {1280 - 420, 100},
                 {420, 72}},
        EdgeCase{"SquareInTheBottomRightCorner",
                 {1250, 760},
                 true,
                 {"fold"},
                 {1280 - 420, 770 - 72},
                 {420, 72}},
        EdgeCase{"SquareAcrossTheLeftAndTopEdges", {-10, -5}, true, {"fold"}, {0, 0}, {420, 72}},
        EdgeCase{
            "FoldingPutsTheSquareBack", {1238, 100}, true, {"fold", "fold"}, {1238, 100}, {30, 30}},
        EdgeCase{"PanelsOfAnUnfoldedSquareStayOnTheScreen",
                 {1238, 760},
                 true,
                 {"fold", "entry", "settings"},
                 {1280 - 420, 770 - 150},
                 {420, 150}},
        EdgeCase{"ClosingThePanelsKeepsTheUnfoldedStripOnTheScreen",
                 {1238, 760},
                 true,
                 {"fold", "entry", "settings", "close settings"},
                 {1280 - 420, 770 - 72},
                 {420, 72}},
        EdgeCase{"ThenFoldingPutsTheSquareBack",
                 {1238, 760},
                 true,
                 {"fold", "entry", "close entry", "fold"},
                 {1238, 760},
                 {30, 30}},
        EdgeCase{
            "PanelNearTheRightEdge", {1000, 100}, false, {"entry"}, {1280 - 420, 100}, {420, 115}},
        EdgeCase{"ClosingThePanelPutsTheStripBack",
                 {1000, 100},
                 false,
                 {"entry", "close entry"},
                 {1000, 100},
                 {420, 72}},
        // The strip stays where the user put it as long as it does not grow.
        EdgeCase{"StripAcrossTheRightEdgeStays", {1000, 100}, false, {}, {1000, 100}, {420, 72}},
        EdgeCase{"SquareOnTheSecondScreenStaysThere",
                 {2290, 10},
                 true,
                 {"fold"},
                 {1280 + 1024 - 420, 10},
                 {420, 72},
                 TWO_SCREENS},
        // Mostly on the second screen, though its corner is on the first.
        EdgeCase{"PanelOnTheScreenThatShowsMostOfTheStrip",
                 {1270, 740},
                 false,
                 {"entry"},
                 {1280, 768 - 115},
                 {420, 115},
                 TWO_SCREENS},
        EdgeCase{"ScreenNarrowerThanTheStripKeepsItsLeftEdge",
                 {380, 20},
                 true,
                 {"fold"},
                 {0, 20},
                 {420, 72},
                 {{{0, 0, 400, 300}, {0, 0, 400, 300}}}}),
    [](const testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.Name); });

struct MenuPointCase {
    const char* Name;
    ScreenPoint Asked;
    ScreenPoint Shown;
};

class MenuPointTest : public ControllerTest, public testing::WithParamInterface<MenuPointCase> {};

TEST_P(MenuPointTest, AMenuAskedForAtAPointOpensThereOnTheScreens) {
    View.ScreenList = TWO_SCREENS;
    Start("a\r\n");
    EXPECT_EQ(Controller.MenuPoint(GetParam().Asked), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPointTest,
    testing::Values(MenuPointCase{"OnTheFirstScreen", {1270, 787}, {1270, 787}},
                    MenuPointCase{"OnTheSecondScreen", {2000, 700}, {2000, 700}},
                    MenuPointCase{"PastTheBottomRight", {2500, 900}, {2303, 767}},
                    MenuPointCase{"AboveAndLeft", {-40, -3}, {0, 0}},
                    // Below the smaller second screen: the first is nearer.
                    MenuPointCase{"BelowTheSmallerScreen", {1300, 790}, {1279, 790}}),
    [](const testing::TestParamInfo<MenuPointCase>& info) { return std::string(info.param.Name); });

TEST(TrayMenu, FiveItemsInOrder) {
    std::vector<std::pair<int, std::string>> items;
    for (const TrayMenuItem& item : TRAY_MENU_ITEMS)
        items.emplace_back(item.Id, item.Text);
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{ID_TRAY_SHOW, "表示"},
                                                               {ID_TRAY_LIST, "一覧"},
                                                               {ID_TRAY_LOG, "ログ"},
                                                               {ID_TRAY_HELP, "ヘルプ"},
                                                               {ID_TRAY_EXIT, "終了"}}));
}

TEST_F(ControllerTest, FailureSignIsRedWithTheReasonsAndGoesWhenMended) {
    std::filesystem::create_directory(Folder / "pamo.ini");
    Start("a\r\n");
    Controller.OnFold(); // writes the settings, which cannot be
    ASSERT_TRUE(Controller.FailureShown());
    EXPECT_FALSE(View.Sign.Lines.empty());
    EXPECT_TRUE(View.Sign.Failing);
    EXPECT_EQ(View.Sign.Colour, (Rgb{220, 0, 0}));
    std::filesystem::remove(Folder / "pamo.ini");
    Controller.OnFold();
    EXPECT_FALSE(Controller.FailureShown());
    EXPECT_TRUE(View.Sign.Lines.empty());
}

TEST_F(ControllerTest, MergedCopyIsToldInTheToolTipUntilTheNextCommand) {
    const std::vector<std::string> note{std::string(MERGED_COPY_NOTE)};
    Folder.Write("data.sync-conflict-20261218-235055-2N3EHSP.txt", "b\r\n");
    Start("a\r\n");
    EXPECT_EQ(View.Others, (std::vector<std::string>{"b"}));
    EXPECT_EQ(View.Sign.Lines, note);
    // A merge is no failure: told in the tool tip, without the red frame.
    EXPECT_FALSE(View.Sign.Failing);
    EXPECT_FALSE(Controller.FailureShown());
    Controller.OnSkip();
    EXPECT_TRUE(View.Sign.Lines.empty());
    // A copy that a running window meets when the folder changes, shown at once.
    Folder.Write("data (conflicted copy 2026-12-18 235055).txt", "c\r\n");
    Controller.OnFolderEvent();
    Controller.OnQuietAfterChange();
    EXPECT_EQ(View.Sign.Lines, note);
    EXPECT_EQ(Data(), "a\r\nb\r\nc\r\n");
    Controller.OnDel();
    EXPECT_TRUE(View.Sign.Lines.empty());
}

TEST_F(ControllerTest, FileThatCannotBeOpenedIsNamedWithTheReason) {
    Start("a\r\n");
    View.OpenReason = std::string(NO_DEFAULT_HANDLER);
    View.IsInFront = false;
    Controller.OnTrayCommand(ID_TRAY_LOG);
    ASSERT_EQ(View.Opened.size(), 1u);
    EXPECT_EQ(View.Opened[0], Folder / "log.txt");
    ASSERT_EQ(View.Notices.size(), 1u);
    EXPECT_EQ(View.Notices[0],
              "「" + (Folder / "log.txt").u8string() +
                  "」を開けませんでした。既定のアプリケーションが見つかりません。");
    // Written before the command; the keys come back to the window after the notice.
    EXPECT_EQ(View.Log.back(), "forward");
    EXPECT_NE(std::find(View.Log.begin(), View.Log.end(), "open written"), View.Log.end());
}

// The commands.

TEST_F(ControllerTest, AddClearsTheBoxUnlessTheQueueIsFull) {
    Start("");
    View.BoxTexts[SettingsBox::NewTask] = "buy milk";
    Controller.OnAdd();
    EXPECT_EQ(Data(), "buy milk\r\n");
    EXPECT_EQ(View.BoxText(SettingsBox::NewTask), "");
    EXPECT_EQ(View.Now, "buy milk");

    std::string full;
    for (int i = 0; i < 128; ++i)
        full += "t" + std::to_string(i) + "\r\n";
    Folder.Write("data.txt", full);
    View.BoxTexts[SettingsBox::NewTask] = "one more";
    Controller.OnAdd();
    EXPECT_EQ(View.Notices, (std::vector<std::string>{std::string(QUEUE_FULL_NOTICE)}));
    EXPECT_EQ(View.BoxText(SettingsBox::NewTask), "one more"); // nothing typed is lost
    EXPECT_EQ(Data(), full);
}

TEST_F(ControllerTest, DelFinishesTheTaskShownAndSkipMovesOn) {
    Start("a\r\nb\r\nc\r\n");
    Controller.OnSkip();
    EXPECT_EQ(View.Now, "b");
    Controller.OnDel();
    EXPECT_EQ(Data(), "a\r\nc\r\n");
    EXPECT_NE(Folder.Read("log.txt").value_or("").find("*** b"), std::string::npos);
    EXPECT_EQ(View.Now, "c");
}

TEST_F(ControllerTest, ListChoiceMakesTheTaskCurrentAndWritesTheSettings) {
    Start("a\r\nb\r\nc\r\n");
    ASSERT_EQ(View.Others, (std::vector<std::string>{"b", "c"}));
    Controller.OnChoose(1);
    EXPECT_EQ(View.Now, "c");
    EXPECT_TRUE(Folder.Read("pamo.ini").has_value());
    EXPECT_EQ(Data(), "a\r\nb\r\nc\r\n");
    Controller.OnChoose(5); // no such item: nothing happens
    EXPECT_EQ(View.Now, "c");
}

struct StartCase {
    const char* Name;
    const char* Ini;
    ScreenPoint At;
    int Width;
    Rgb Background;
    int Opacity;
};

class ControllerStartTest : public ControllerTest, public testing::WithParamInterface<StartCase> {};

TEST_P(ControllerStartTest, PlacesAndColoursFromTheSettings) {
    const StartCase& c = GetParam();
    Start("a\r\n", c.Ini);
    EXPECT_EQ(View.At, c.At);
    EXPECT_EQ(View.Size.Width, c.Width);
    EXPECT_EQ(View.Background, c.Background);
    EXPECT_EQ(View.Opacity, c.Opacity);
    // Shown before the list is read and watched, the view last, the keys on the window.
    EXPECT_EQ(View.Log,
              (std::vector<std::string>{"look", "show", "watch", "queue a", "focus window"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerStartTest,
    testing::Values(StartCase{"Stored",
                              "[SYSTEM]\r\nLeft=10\r\nTop=20\r\nTransparent=200\r\n",
                              {10, 20},
                              420,
                              {255, 255, 255},
                              200},
                    StartCase{"Folded",
                              "[SYSTEM]\r\nLeft=10\r\nTop=20\r\nSquare=1\r\n",
                              {10, 20},
                              30,
                              {255, 255, 255},
                              255},
                    // A corner no screen shows would leave the window out of reach.
                    StartCase{"CornerOffEveryScreen",
                              "[SYSTEM]\r\nLeft=5000\r\nTop=20\r\n",
                              {0, 0},
                              420,
                              {255, 255, 255},
                              255},
                    // Colours keep their low byte; an opacity too low to see is raised.
                    StartCase{
                        "ColoursAndOpacity",
                        "[SYSTEM]\r\nColor_R=300\r\nColor_G=-1\r\nColor_B=7\r\nTransparent=10\r\n",
                        {0, 0},
                        420,
                        {44, 255, 7},
                        50}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.Name); });

TEST_F(ControllerTest, ModeChangesWriteTheSettingsBeforeOrAfterTheResize) {
    Start("a\r\n");
    Controller.OnArrow(Arrow::OpenEntry); // resize, focus the box, then write
    Controller.OnArrow(Arrow::OpenSettings);
    std::filesystem::remove(Folder / "pamo.ini");
    Controller.OnArrow(Arrow::CloseSettings); // write, then resize
    const std::vector<std::string> want{"resize unwritten", "focus box 4", "resize written",
                                        "resize written"};
    std::vector<std::string> got;
    for (const std::string& line : View.Log) {
        if (line.rfind("resize", 0) == 0 || line.rfind("focus box", 0) == 0)
            got.push_back(line);
    }
    EXPECT_EQ(got, want);
}

TEST_F(ControllerTest, FoldIsStoredAsSquare) {
    Start("a\r\n");
    Controller.OnPress({5, 5});
    Controller.OnRelease();
    Controller.OnDoubleClick();
    EXPECT_EQ(View.Size.Width, 30);
    EXPECT_EQ(Controller.CurrentSettings().Square, 1);
    EXPECT_NE(Folder.Read("pamo.ini").value_or("").find("Square=1\r\n"), std::string::npos);
    // A double-click that an arrow's click began is the arrow's.
    Controller.OnPress({5, 5});
    Controller.OnDoubleClick();
    Controller.OnPress({5, 5});
    Controller.OnArrow(Arrow::OpenEntry);
    Controller.OnDoubleClick();
    EXPECT_EQ(View.Size.Height, 115);
}

TEST_F(ControllerTest, ApplyRefusesABoxAndFocusesIt) {
    Start("a\r\n");
    View.BoxTexts = {{SettingsBox::Red, "12"},
                     {SettingsBox::Green, "3"},
                     {SettingsBox::Blue, "4"},
                     {SettingsBox::Alpha, "abc"}};
    View.Log.clear();
    Controller.OnApply();
    EXPECT_EQ(View.Log, (std::vector<std::string>{"warning", "focus box 1 selected"}));
    EXPECT_FALSE(Folder.Read("pamo.ini").has_value());
    View.BoxTexts[SettingsBox::Alpha] = "100";
    Controller.OnApply();
    EXPECT_EQ(View.Background, (Rgb{12, 3, 4}));
    EXPECT_EQ(View.Opacity, 100);
    EXPECT_NE(Folder.Read("pamo.ini").value_or("").find("Transparent=100\r\n"), std::string::npos);
}

struct KeyCase {
    const char* Name;
    std::vector<Arrow> Before;
    QueueKey Key;
    WindowMode Mode; // after the key
    std::string Data;
};

class ControllerKeyTest : public ControllerTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(ControllerKeyTest, KeysActOnlyOnWhatIsInView) {
    const KeyCase& c = GetParam();
    Start("a\r\nb\r\n");
    View.BoxTexts[SettingsBox::NewTask] = "new";
    for (Arrow arrow : c.Before)
        Controller.OnArrow(arrow);
    Controller.OnKey(c.Key);
    EXPECT_EQ(Controller.Modes().Mode(), c.Mode);
    EXPECT_EQ(Data(), c.Data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerKeyTest,
    testing::Values(KeyCase{"DelInCompact", {}, QueueKey::Del, WindowMode::Compact, "b\r\n"},
                    KeyCase{"AddOutOfView", {}, QueueKey::Add, WindowMode::Compact, "a\r\nb\r\n"},
                    KeyCase{"AddInEntry",
                            {Arrow::OpenEntry},
                            QueueKey::Add,
                            WindowMode::Entry,
                            "a\r\nb\r\nnew\r\n"},
                    KeyCase{
                        "EntryKeyOpens", {}, QueueKey::EntryPanel, WindowMode::Entry, "a\r\nb\r\n"},
                    KeyCase{"EntryKeyCloses",
                            {Arrow::OpenEntry},
                            QueueKey::EntryPanel,
                            WindowMode::Compact,
                            "a\r\nb\r\n"},
                    KeyCase{"EntryKeyClosesSettings",
                            {Arrow::OpenEntry, Arrow::OpenSettings},
                            QueueKey::EntryPanel,
                            WindowMode::Compact,
                            "a\r\nb\r\n"},
                    KeyCase{"FoldKey", {}, QueueKey::Fold, WindowMode::Square, "a\r\nb\r\n"},
                    KeyCase{"SettingsKeyOpensFromCompact",
                            {},
                            QueueKey::SettingsPanel,
                            WindowMode::Settings,
                            "a\r\nb\r\n"},
                    KeyCase{"SettingsKeyOpensFromEntry",
                            {Arrow::OpenEntry},
                            QueueKey::SettingsPanel,
                            WindowMode::Settings,
                            "a\r\nb\r\n"},
                    KeyCase{"SettingsKeyCloses",
                            {Arrow::OpenEntry, Arrow::OpenSettings},
                            QueueKey::SettingsPanel,
                            WindowMode::Compact,
                            "a\r\nb\r\n"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST_F(ControllerTest, DelKeyDoesNothingOnTheSquare) {
    Start("a\r\n");
    Controller.OnFold();
    Controller.OnKey(QueueKey::Del);
    Controller.OnKey(QueueKey::List);
    Controller.OnKey(QueueKey::SettingsPanel);
    Controller.OnKey(QueueKey::EntryPanel);
    EXPECT_EQ(Data(), "a\r\n");
    EXPECT_EQ(std::count(View.Log.begin(), View.Log.end(), "open list"), 0);
    EXPECT_EQ(Controller.Modes().Mode(), WindowMode::Square);
    Controller.OnFold();
    Controller.OnKey(QueueKey::List);
    EXPECT_EQ(std::count(View.Log.begin(), View.Log.end(), "open list"), 1);
}

TEST_F(ControllerTest, EnterAddsFromTheBoxAndAppliesFromASettingsBox) {
    Start("");
    View.BoxTexts = {{SettingsBox::NewTask, "x"},
                     {SettingsBox::Red, "1"},
                     {SettingsBox::Green, "2"},
                     {SettingsBox::Blue, "3"},
                     {SettingsBox::Alpha, "255"}};
    EXPECT_TRUE(Controller.OnEnter(IDC_NEW_TASK));
    EXPECT_EQ(Data(), "x\r\n");
    EXPECT_TRUE(Controller.OnEnter(IDC_COLOR_G));
    EXPECT_EQ(View.Background, (Rgb{1, 2, 3}));
    EXPECT_FALSE(Controller.OnEnter(IDC_DEL));
    EXPECT_FALSE(Controller.Ended());
}

TEST_F(ControllerTest, ShowCommandBringsACoveredWindowForwardElseTogglesIt) {
    Start("a\r\n");
    View.IsInFront = false;
    Controller.OnMenuOpening();
    View.IsInFront = true; // the menu took the keys to the window
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    Controller.OnMenuClosed();
    EXPECT_TRUE(View.IsShown);
    EXPECT_EQ(View.Log.back(), "forward");
    Controller.OnMenuOpening();
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    Controller.OnMenuClosed();
    EXPECT_FALSE(View.IsShown);
    Controller.OnTrayActivated();
    EXPECT_TRUE(View.IsShown);
}

// 表示 from a menu a host draws: the host may take the keys before it says it opens the menu
// (as GNOME's shell does), and it never says the menu has ended.
struct HostMenuCase {
    const char* Name;
    bool Shown;
    bool InFrontAtOpening;
    int LeftFrontMsBefore; // before the opening; negative: never lost the front
    const char* Done;
};

class HostMenuTest : public ControllerTest, public testing::WithParamInterface<HostMenuCase> {};

TEST_P(HostMenuTest, ShowDecidesFromTheWindowAsTheMenuFoundIt) {
    const HostMenuCase& c = GetParam();
    Start("a\r\n");
    View.IsShown = c.Shown;
    if (c.LeftFrontMsBefore >= 0) {
        View.Clock -= c.LeftFrontMsBefore;
        Controller.OnFrontChanged(false);
        View.Clock += c.LeftFrontMsBefore;
    }
    View.IsInFront = c.InFrontAtOpening;
    Controller.OnMenuOpening();
    View.IsInFront = false; // the host's menu has the keys
    View.Clock += 4000;     // while the user looks for the item
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    EXPECT_EQ(View.Log.back(), c.Done);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostMenuTest,
    testing::Values(HostMenuCase{"InFrontHides", true, true, -1, "hidden"},
                    HostMenuCase{"KeysTakenJustBeforeTheOpeningHides", true, false, 80, "hidden"},
                    HostMenuCase{"KeysTakenAtTheGraceLimitHides", true, false,
                                 QueueController::MENU_FOCUS_GRACE_MS, "hidden"},
                    HostMenuCase{"CoveredBeforeThatComesForward", true, false,
                                 QueueController::MENU_FOCUS_GRACE_MS + 1, "forward"},
                    HostMenuCase{"CoveredLongAgoComesForward", true, false, 60000, "forward"},
                    HostMenuCase{"HiddenShows", false, false, 80, "shown"}),
    [](const testing::TestParamInfo<HostMenuCase>& info) { return std::string(info.param.Name); });

TEST_F(ControllerTest, WhatAHostMenuFoundGoesWithItsCommand) {
    Start("a\r\n");
    Controller.OnMenuOpening(); // in front: 表示 hides
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    ASSERT_EQ(View.Log.back(), "hidden");
    Controller.OnTrayActivated();
    ASSERT_TRUE(View.IsShown);
    // Covered now; a later 表示 with no opening said (another way in) sees that.
    View.Clock += 60000;
    Controller.OnFrontChanged(false);
    View.IsInFront = false;
    View.Clock += 60000;
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    EXPECT_EQ(View.Log.back(), "forward");
}

TEST_F(ControllerTest, WindowBackInFrontCountsFromItsNextLoss) {
    Start("a\r\n");
    Controller.OnFrontChanged(false);
    View.Clock += 60000;
    Controller.OnFrontChanged(true);
    Controller.OnFrontChanged(false); // taken by the host's press just now
    View.IsInFront = false;
    Controller.OnMenuOpening();
    Controller.OnTrayCommand(ID_TRAY_SHOW);
    EXPECT_EQ(View.Log.back(), "hidden");
}

TEST_F(ControllerTest, TheFileKeepsTheCornerInDevicePixels) {
    View.Scale = 2;
    Start("a\r\n", "[SYSTEM]\r\nLeft=600\r\nTop=-40\r\n");
    EXPECT_EQ(View.At, (ScreenPoint{300, -20}));
    View.At = {310, 25}; // dragged
    Controller.WriteSettings();
    const std::string ini = Folder.Read("pamo.ini").value_or("");
    EXPECT_NE(ini.find("Left=620\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Top=50\r\n"), std::string::npos) << ini;
}

TEST_F(ControllerTest, EveryTrayCommandWritesTheSettingsFirst) {
    Start("a\r\n");
    Controller.OnTrayCommand(ID_TRAY_LIST);
    EXPECT_EQ(View.Log.back(), "open written");
    EXPECT_EQ(View.Opened.back(), Folder / "data.txt");
    Controller.OnTrayCommand(ID_TRAY_HELP);
    EXPECT_EQ(View.Log.back(), "about");
    Controller.OnTrayCommand(ID_TRAY_EXIT);
    EXPECT_TRUE(View.Closed);
}

TEST_F(ControllerTest, EndingWithUnsavedChangesAsksAndEscapeWritesNoSettings) {
    Start("a\r\n");
    std::filesystem::remove(Folder / "data.txt");
    std::filesystem::create_directory(Folder / "data.txt"); // the list cannot be saved now
    View.BoxTexts[SettingsBox::NewTask] = "kept";
    Controller.OnAdd();
    ASSERT_TRUE(Controller.Session().HasUnsaved());
    Controller.OnCancel();
    ASSERT_EQ(View.Questions.size(), 1u);
    EXPECT_NE(View.Questions[0].find("kept"), std::string::npos);
    EXPECT_FALSE(View.Closed);
    View.EndAnyway = true;
    Controller.OnCancel();
    EXPECT_TRUE(View.Closed);
    EXPECT_FALSE(Folder.Read("pamo.ini").has_value());
    EXPECT_TRUE(Controller.EndRun()); // once ended, always ended
    EXPECT_EQ(View.Questions.size(), 2u);
}

TEST_F(ControllerTest, DragStartsAMoveFromThePressedPointAndSettlesTheLift) {
    Start("a\r\n", "[SYSTEM]\r\nLeft=100\r\nTop=720\r\n");
    Controller.OnArrow(Arrow::OpenEntry);
    ASSERT_EQ(View.At.Y, 655);
    Controller.OnPress({120, 670});
    EXPECT_FALSE(Controller.OnDrag({122, 671}, 4).has_value());
    const std::optional<ScreenPoint> pressed = Controller.OnDrag({130, 690}, 4);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(*pressed, (ScreenPoint{120, 670}));
    Controller.OnRelease();
    // Where the user dragged the panel is its place: closing it leaves it there.
    View.At = {100, 600};
    Controller.OnArrow(Arrow::CloseEntry);
    EXPECT_EQ(View.At.Y, 600);
}

// What the files hold never depends on the language the window speaks.
TEST(StoredFiles, AreTheSameWhicheverLanguageShows) {
    struct Run {
        std::string Data, Log, Ini, Notices;
    };
    const auto run = [](Language language) {
        ChooseLanguage(language);
        TestFolder folder;
        RecordingView view(folder);
        QueueController controller(view, folder.Path());
        folder.Write("data.txt", "a\r\nb\r\nc\r\n");
        controller.Start();
        controller.OnArrow(Arrow::OpenEntry);
        view.BoxTexts[SettingsBox::NewTask] = "牛乳を買う";
        controller.OnAdd();
        controller.OnDel();
        controller.OnSkip();
        controller.OnArrow(Arrow::OpenSettings);
        view.BoxTexts[SettingsBox::Red] = "300"; // refused, with a notice in the language
        view.BoxTexts[SettingsBox::Green] = "10";
        view.BoxTexts[SettingsBox::Blue] = "20";
        view.BoxTexts[SettingsBox::Alpha] = "200";
        controller.OnApply();
        view.BoxTexts[SettingsBox::Red] = "30";
        controller.OnApply();
        controller.OnArrow(Arrow::CloseSettings);
        controller.OnFold();
        controller.OnTrayCommand(ID_TRAY_EXIT);
        Run result{folder.Read("data.txt").value_or("<none>"),
                   folder.Read("log.txt").value_or("<none>"),
                   folder.Read("pamo.ini").value_or("<none>"), ""};
        for (const std::string& notice : view.Notices)
            result.Notices += notice;
        // The lines' times may fall in different seconds.
        for (char& c : result.Log)
            c = std::isdigit(static_cast<unsigned char>(c)) ? '0' : c;
        return result;
    };
    const Run japanese = run(Language::Japanese);
    const Run english = run(Language::English);
    ChooseLanguage(Language::Japanese);
    ASSERT_NE(japanese.Notices, english.Notices); // the languages did differ on the screen
    EXPECT_EQ(japanese.Data, english.Data);
    EXPECT_EQ(japanese.Log, english.Log);
    EXPECT_EQ(japanese.Ini, english.Ini);
    EXPECT_NE(japanese.Log.find("*** a"), std::string::npos);
    EXPECT_NE(japanese.Ini.find("Color_R=30\r\n"), std::string::npos);
}

// Tips show the task as the user wrote it, whole; only a tray with a short tip cuts it, on a
// whole character, and never the count.
struct TipCase {
    const char* Name;
    std::string Current;
    int Count;
    std::size_t Limit;
    std::string Tray;
};

class TipsTest : public testing::TestWithParam<TipCase> {};

TEST_P(TipsTest, TrayTipHoldsTheTaskAndTheCount) {
    const TipCase& c = GetParam();
    const QueueTips tips = TipsFor(c.Current, c.Count, c.Limit);
    EXPECT_EQ(tips.Current, c.Current);
    EXPECT_EQ(tips.Tray, c.Tray);
}

const std::string COUNT3 = "\n" + TrayCountText(3);

INSTANTIATE_TEST_SUITE_P(
    Cases, TipsTest,
    testing::Values(
        TipCase{"empty", "", 0, 0, TrayCountText(0)},
        TipCase{"plain", "buy milk", 3, 0, "buy milk" + COUNT3},
        TipCase{"markup stays text", "<img src=/dev/zero>&amp;<b>x</b>", 3, 0,
                "<img src=/dev/zero>&amp;<b>x</b>" + COUNT3},
        TipCase{"long text whole", std::string(300, 'x'), 3, 0, std::string(300, 'x') + COUNT3},
        // "\n" + "タスク 3 件" is 8 units; 20 leave 12: 9 of the task and "...".
        TipCase{"cut", "abcdefghijklmnop", 3, 20, "abcdefghi..." + COUNT3},
        TipCase{"fits exactly", "abcdefghijkl", 3, 20, "abcdefghijkl" + COUNT3},
        TipCase{"cut on a whole kana", "あいうえおかきくけこさしす", 3, 20,
                "あいうえおかきくけ..." + COUNT3},
        // A character outside the BMP takes two units: never half of it.
        TipCase{"cut before a pair", "abcdefgh\xF0\x9F\x98\x80xyz", 3, 20, "abcdefgh..." + COUNT3}),
    [](const testing::TestParamInfo<TipCase>& info) {
        std::string name = info.param.Name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(ControllerTest, TipsFollowTheCurrentTaskWhole) {
    const std::string longTask = "a task whose text is longer than the strip shows";
    Start(longTask + "\r\nsecond\r\n");
    EXPECT_EQ(View.Tips.Current, longTask);
    EXPECT_EQ(View.Tips.Tray, longTask + "\n" + TrayCountText(2));
    Controller.OnDel();
    EXPECT_EQ(View.Tips.Current, "second");
    EXPECT_EQ(View.Tips.Tray, "second\n" + TrayCountText(1));
    Controller.OnDel();
    EXPECT_EQ(View.Tips.Current, "");
    EXPECT_EQ(View.Tips.Tray, TrayCountText(0));
}

TEST_F(ControllerTest, TrayTipTakesTheViewsLimit) {
    View.TipLimit = 20;
    Start("abcdefghijklmnop\r\na\r\nb\r\n");
    EXPECT_EQ(View.Tips.Tray, "abcdefghi..." + COUNT3);
    EXPECT_EQ(View.Tips.Current, "abcdefghijklmnop");
}

TEST(OwnTemporaryName, TellsTheSavesOwnFilesFromOthers) {
    const struct {
        const char* Name;
        bool Ours;
    } cases[] = {
        {".data.txt.abc12345", true},
        {".data.txt.bak.0123abcd", true},
        {".pamo.ini.zzzzzzzz", true},
        {".log.txt.00000000", true},
        {"data.txt", false},
        {"data.txt.bak", false},
        {".data.txt.ABC12345", false},
        {".data.txt.abc1234", false},
        {".data.txt.abc123456", false},
        {".notes.txt.abcdefgh", false},
        {".data.txt.abc-1234", false},
        {"", false},
        {"x.data.txt.abcdefgh", false},
        {".data.txtxabcdefgh", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOwnTemporaryName(c.Name), c.Ours) << c.Name;
}

// A save that fails (a full disk, here a folder in the list's place) is tried again on changes
// of the folder, but not on those of its own temporary files, and once a second at most.
TEST(ControllerRetry, OwnFilesAreIgnoredAndRetriesAreSpaced) {
    TestFolder folder;
    folder.Write("data.txt", "a\r\n");
    RecordingView view(folder);
    long long now = 10000;
    QueueController controller(
        view, folder.Path(), [](std::string_view t) { return std::string(t); },
        [&now] { return now; });
    controller.Start();

    controller.OnFolderEvent("notes.txt"); // nothing fails: every change is taken soon
    EXPECT_EQ(view.QuietWait, OUTSIDE_EDIT_WAIT_MS);
    controller.OnQuietAfterChange();

    std::filesystem::remove(folder / "data.txt");
    std::filesystem::create_directory(folder / "data.txt");
    view.BoxTexts[SettingsBox::NewTask] = "kept";
    controller.OnAdd();
    ASSERT_TRUE(controller.Session().HasUnsaved());

    view.QuietWait = 0;
    controller.OnFolderEvent(".data.txt.k3j4h5g6");
    controller.OnFolderEvent(".data.txt.bak.00aa11bb");
    EXPECT_EQ(view.QuietWait, 0) << "its own temporary files start no retry";

    // Each retry happens when the wait asked for has passed.
    const struct {
        long long At;
        int Wait;
    } steps[] = {
        {10000, OUTSIDE_EDIT_WAIT_MS}, // the first retry after the failure comes soon
        {10300, 850},                  // the one before was at 10150
        {11400, 750},                  // the one before was at 11150
        {14000, OUTSIDE_EDIT_WAIT_MS}, // long after: soon again
    };
    for (const auto& step : steps) {
        now = step.At;
        controller.OnFolderEvent("other.txt");
        EXPECT_EQ(view.QuietWait, step.Wait) << step.At;
        now += view.QuietWait;
        controller.OnQuietAfterChange();
        EXPECT_TRUE(controller.Session().HasUnsaved());
    }

    // Saved at last: changes are taken soon again.
    std::filesystem::remove(folder / "data.txt");
    now += 10;
    controller.OnFolderEvent("data.txt");
    now += view.QuietWait;
    controller.OnQuietAfterChange();
    ASSERT_FALSE(controller.Session().HasUnsaved());
    now += 10;
    controller.OnFolderEvent("data.txt");
    EXPECT_EQ(view.QuietWait, OUTSIDE_EDIT_WAIT_MS);
}

// Ended by the system: one more try without a question, the settings left unwritten, and what
// is still lost named for standard error.
TEST(ControllerSystemEnd, SavesOnceAndNamesWhatIsLost) {
    for (const bool obstacleStays : {true, false}) {
        SCOPED_TRACE(obstacleStays ? "obstacle stays" : "obstacle gone");
        TestFolder folder;
        folder.Write("data.txt", "a\r\n");
        RecordingView view(folder);
        QueueController controller(view, folder.Path());
        controller.Start();
        std::filesystem::remove(folder / "data.txt");
        std::filesystem::create_directory(folder / "data.txt");
        view.BoxTexts[SettingsBox::NewTask] = "<b>kept</b>";
        controller.OnAdd();
        ASSERT_TRUE(controller.Session().HasUnsaved());
        if (!obstacleStays)
            std::filesystem::remove(folder / "data.txt");

        const std::string lost = controller.EndBySystem();
        EXPECT_TRUE(view.Questions.empty());
        EXPECT_FALSE(folder.Read("pamo.ini").has_value());
        EXPECT_TRUE(controller.Ended());
        if (obstacleStays) {
            EXPECT_EQ(lost.rfind(std::string(LOST_ADD) + "<b>kept</b>\n", 0), 0u) << lost;
            EXPECT_NE(lost.find("data.txt"), std::string::npos) << lost; // and why
            EXPECT_EQ(lost.back(), '\n');
        } else {
            EXPECT_EQ(lost, "");
            // The list file was gone, so the list is what the window added since.
            EXPECT_EQ(folder.Read("data.txt").value_or(""), "<b>kept</b>\r\n");
        }
        EXPECT_EQ(controller.EndBySystem(), "") << "once only";
        EXPECT_TRUE(controller.EndRun());
    }
}

} // namespace
} // namespace murvel
