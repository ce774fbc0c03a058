// What the next command makes of a finish that a process left half done: the record it wrote
// before its log line, and the log and the list as the process's death left them.
#include "session/QueueSession.h"

#include "TestFiles.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/TaskListFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;
const std::string EARLIER = "2023/01/01 00:00:00 *** earlier\r\n";
const std::string BEFORE = "a\r\nb\r\n";
const std::string AFTER = "b\r\n";

enum class Logged { No, Part, Whole };

struct SettleCase {
    const char* Name;
    Logged Log;                      // how much of the line for "a" reached log.txt
    std::optional<std::string> List; // data.txt as the process left it; none: missing
    bool ListExistedBefore;
    std::optional<std::string> Record; // the record's bytes; none: made from the fields above
    std::optional<std::string> ListAfter;
    bool LoggedAfter;    // log.txt ends with the whole line for "a"
    bool BackupOfBefore; // data.txt.bak holds the list before the finish
};

void PrintTo(const SettleCase& c, std::ostream* os) {
    *os << c.Name;
}

class FinishSettleTest : public testing::TestWithParam<SettleCase> {};

TEST_P(FinishSettleTest, CompletesWhatWasLoggedAndForgetsWhatWasNot) {
    const SettleCase& c = GetParam();
    const TestFolder folder;
    const std::string line = CompletionLine("a", SOME_TIME);
    std::string log = EARLIER;
    if (c.Log == Logged::Part) {
        log += line.substr(0, line.size() / 2);
    } else if (c.Log == Logged::Whole) {
        log += line;
    }
    WriteBytes(folder / "log.txt", log);
    if (c.List) {
        WriteBytes(folder / "data.txt", *c.List);
    }
    FinishRecord record;
    record.LogSize = EARLIER.size();
    record.LineSize = line.size();
    record.ListExisted = c.ListExistedBefore;
    record.ListFingerprint = TaskListFingerprint(c.ListExistedBefore ? BEFORE : "");
    record.List = c.ListExistedBefore ? AFTER : "";
    WriteBytes(folder / "murvel.finish", c.Record ? *c.Record : record.Bytes());

    QueueSession session(folder.Path(), [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(fs::exists(folder / "murvel.finish"));
    EXPECT_EQ(fs::exists(folder / "data.txt") ? std::optional(ReadBytes(folder / "data.txt"))
                                              : std::nullopt,
              c.ListAfter);
    EXPECT_EQ(ReadBytes(folder / "log.txt"), c.LoggedAfter ? EARLIER + line : EARLIER);
    EXPECT_EQ(fs::exists(folder / "data.txt.bak") && ReadBytes(folder / "data.txt.bak") == BEFORE,
              c.BackupOfBefore);
    // What the session shows is what the list now holds.
    const QueueView view = session.ComputeView();
    const std::string list = c.ListAfter.value_or("");
    EXPECT_EQ(std::string(view.CurrentText), list.substr(0, list.find('\r')));
    // And the next finish finds nothing left to settle.
    const std::string next = session.CurrentText();
    ASSERT_TRUE(session.Del(next).Result);
    EXPECT_FALSE(fs::exists(folder / "murvel.finish"));
    if (!next.empty()) {
        EXPECT_EQ(ReadBytes(folder / "log.txt"),
                  (c.LoggedAfter ? EARLIER + line : EARLIER) + CompletionLine(next, SOME_TIME));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishSettleTest,
    testing::Values(
        // Killed before the log line: the finish never happened.
        SettleCase{"NotLogged", Logged::No, BEFORE, true, std::nullopt, BEFORE, false, false},
        // Killed within the line's one write: the part goes, the task stays.
        SettleCase{"PartOfTheLine", Logged::Part, BEFORE, true, std::nullopt, BEFORE, false, false},
        // Killed between the log line and the rename: the rename is done now.
        SettleCase{"LoggedNotReplaced", Logged::Whole, BEFORE, true, std::nullopt, AFTER, true,
                   true},
        // Killed after the rename: nothing left to do.
        SettleCase{"LoggedAndReplaced", Logged::Whole, AFTER, true, std::nullopt, AFTER, true,
                   false},
        // Edited outside since: the edit stands.
        SettleCase{"ListEditedSince", Logged::Whole, std::string("x\r\n"), true, std::nullopt,
                   std::string("x\r\n"), true, false},
        // A finish of a task never saved: the list had none and still has none.
        SettleCase{"ListNeverExisted", Logged::Whole, std::nullopt, false, std::nullopt,
                   std::string(""), true, false},
        // Not a record: it says nothing and goes.
        SettleCase{"NotARecord", Logged::Whole, BEFORE, true, std::string("murvel finish 1\n12"),
                   BEFORE, true, false}),
    [](const testing::TestParamInfo<SettleCase>& info) { return info.param.Name; });

TEST(FinishSettle, AWindowLeftShowingAFinishCutShortLooksAgain) {
    const TestFolder folder;
    WriteBytes(folder / "data.txt", BEFORE);
    QueueSession session(folder.Path(), [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(session.NeedsSync());
    // Another instance logged "a" and was killed before its rename.
    const std::string line = CompletionLine("a", SOME_TIME);
    WriteBytes(folder / "log.txt", line);
    FinishRecord record;
    record.LineSize = line.size();
    record.ListExisted = true;
    record.ListFingerprint = TaskListFingerprint(BEFORE);
    record.List = AFTER;
    WriteBytes(folder / "murvel.finish", record.Bytes());
    EXPECT_TRUE(session.NeedsSync());
    const CommandOutcome synced = session.Sync();
    ASSERT_TRUE(synced.Result);
    EXPECT_TRUE(synced.ViewChanged);
    EXPECT_EQ(session.CurrentText(), "b");
    EXPECT_FALSE(session.NeedsSync());
    // A Del of what the window still showed finds it gone and logs nothing more.
    EXPECT_TRUE(session.Del("a").Stale);
    EXPECT_EQ(ReadBytes(folder / "log.txt"), line);
}

TEST(FinishSettle, ARecordThatCannotBeSettledYetStandsAndTheListIsShown) {
    const TestFolder folder;
    const std::string line = CompletionLine("a", SOME_TIME);
    WriteBytes(folder / "log.txt", line);
    WriteBytes(folder / "data.txt", BEFORE);
    test::MakeReadOnly(folder / "data.txt");
    FinishRecord record;
    record.LineSize = line.size();
    record.ListExisted = true;
    record.ListFingerprint = TaskListFingerprint(BEFORE);
    record.List = AFTER;
    WriteBytes(folder / "murvel.finish", record.Bytes());

    QueueSession session(folder.Path(), [] { return SOME_TIME; });
    const FileResult started = session.Start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Error().File, "data.txt");
    EXPECT_EQ(started.Error().Action, FileAction::Write);
    EXPECT_EQ(session.ComputeView().Count, 2) << "the list is not shown";
    EXPECT_TRUE(fs::exists(folder / "murvel.finish"));
    // Whatever is pressed meanwhile, the logged task is not logged again.
    EXPECT_FALSE(session.Del("a").Result);
    EXPECT_EQ(ReadBytes(folder / "log.txt"), line);

    fs::permissions(folder / "data.txt", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(session.Sync().Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), AFTER);
    EXPECT_EQ(session.CurrentText(), "b");
    EXPECT_FALSE(fs::exists(folder / "murvel.finish"));
    EXPECT_TRUE(session.Failures().empty());
}

} // namespace
} // namespace murvel
