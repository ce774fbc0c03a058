// The commands every front end runs, on real files: the same cases on Linux and under Wine.
#include "session/QueueSession.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

std::string Current(QueueSession& session) {
    return session.ComputeView().CurrentText;
}

struct CommandCase {
    const char* Name;
    std::string List;                            // data.txt before; "<missing>" for none
    std::function<void(QueueSession&)> Commands; // run after Start
    std::string ListAfter;
    std::string Logged; // a line of log.txt ends with "*** " and this; empty: no log.txt
    std::string CurrentAfter;
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.Name;
}

class QueueSessionTest : public testing::TestWithParam<CommandCase> {};

TEST_P(QueueSessionTest, LeavesTheFilesAsTheCommandsSay) {
    const CommandCase& c = GetParam();
    TestFolder folder;
    if (c.List != "<missing>") {
        WriteBytes(folder / "data.txt", c.List);
    }
    QueueSession session(folder.Path(), [] { return std::time_t{86400}; });
    ASSERT_TRUE(session.Start());
    c.Commands(session);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), c.ListAfter);
    const std::string log = ReadBytes(folder / "log.txt");
    if (c.Logged.empty()) {
        EXPECT_EQ(log, "<missing>");
    } else {
        EXPECT_NE(log.find("*** " + c.Logged + "\r\n"), std::string::npos) << log;
    }
    EXPECT_EQ(Current(session), c.CurrentAfter);
    EXPECT_TRUE(session.Failures().empty());
    EXPECT_FALSE(session.HasUnsaved());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueueSessionTest,
    testing::Values(CommandCase{"AddToNoFile", "<missing>", [](QueueSession& s) { s.Add("a"); },
                                "a\r\n", "", "a"},
                    CommandCase{"AddAppendsAfterTheLast", "a\r\nb\r\n",
                                [](QueueSession& s) { s.Add("c"); }, "a\r\nb\r\nc\r\n", "", "a"},
                    CommandCase{"EmptyAddStillRewrites", "a\n", [](QueueSession& s) { s.Add(""); },
                                "a\r\n", "", "a"},
                    CommandCase{"DelLogsAndRemovesTheCurrent", "a\r\nb\r\n",
                                [](QueueSession& s) { s.Del("a"); }, "b\r\n", "a", "b"},
                    CommandCase{"SkipWritesNothing", "a\r\nb\r\n",
                                [](QueueSession& s) { s.Skip(); }, "a\r\nb\r\n", "", "b"},
                    CommandCase{"DelAfterSkipFinishesTheNext", "a\r\nb\r\nc\r\n",
                                [](QueueSession& s) {
                                    s.Skip();
                                    s.Del("b");
                                },
                                "a\r\nc\r\n", "b", "c"},
                    CommandCase{"SelectWritesNothing", "a\r\nb\r\nc\r\n",
                                [](QueueSession& s) { s.Select("c"); }, "a\r\nb\r\nc\r\n", "", "c"},
                    CommandCase{"DelOfATaskNoLongerShownDoesNothing", "a\r\nb\r\n",
                                [](QueueSession& s) { EXPECT_TRUE(s.Del("gone").Stale); },
                                "a\r\nb\r\n", "", "a"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.Name; });

TEST(QueueSession, FullQueueRefusesAddAndKeepsTheList) {
    TestFolder folder;
    std::string list;
    for (int i = 0; i < MAX_TASKS; ++i) {
        list += "t" + std::to_string(i) + "\r\n";
    }
    WriteBytes(folder / "data.txt", list);
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.Add("one more").QueueFull);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), list);
    EXPECT_EQ(session.ComputeView().Count, MAX_TASKS);
}

TEST(QueueSession, OwnSavesNeedNoSyncOutsideEditsDo) {
    TestFolder folder;
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    session.Add("mine");
    EXPECT_FALSE(session.NeedsSync());
    // A different size, so that the change shows whatever the clock's resolution.
    WriteBytes(folder / "data.txt", "mine\r\nfrom an editor\r\n");
    EXPECT_TRUE(session.NeedsSync());
    EXPECT_TRUE(session.Sync().ViewChanged);
    EXPECT_EQ(session.ComputeView().Count, 2);
    EXPECT_FALSE(session.NeedsSync());
}

TEST(QueueSession, SettingsGoToTheFolderWithTheCorner) {
    TestFolder folder;
    QueueSession session(folder.Path());
    Settings settings;
    settings.Color_R = 12;
    ASSERT_TRUE(session.SaveSettings(settings, 300, 200));
    Settings read;
    ASSERT_TRUE(session.LoadSettings(read));
    EXPECT_EQ(read.Color_R, 12);
    EXPECT_EQ(read.Left, 300);
    EXPECT_EQ(read.Top, 200);
}

} // namespace
} // namespace murvel
