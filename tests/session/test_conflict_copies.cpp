#include "session/ConflictCopies.h"

#include "TestFiles.h"
#include "queue/CompletionLog.h"
#include "session/QueueSession.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr std::time_t SOME_TIME = 1700000000;

const char* const ST_DATA = "data.sync-conflict-20261218-235055-2N3EHSP.txt";
const char* const ST_DATA_2 = "data.sync-conflict-20261219-010203-7QWERTY.txt";
const char* const ST_LOG = "log.sync-conflict-20261218-235055-2N3EHSP.txt";
const char* const NC_DATA = "data (conflicted copy 2026-12-18 235055).txt";
const char* const DB_LOG = "log (Ann's conflicted copy 2026-12-18).txt";
const char* const ST_BAK = "data.txt.sync-conflict-20261218-235055-2N3EHSP.bak";
const char* const ST_INI = "pamo.sync-conflict-20261218-235055-2N3EHSP.ini";

// ---- log.txt: the lines a copy has that the log lacks, in time order -------------------------

struct LogCase {
    const char* Name;
    std::string Log;
    std::string Copy;
    std::string Merged;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.Name;
}

class MergeLogTest : public testing::TestWithParam<LogCase> {};

TEST_P(MergeLogTest, AddsWhatTheLogLacksInTimeOrder) {
    EXPECT_EQ(MergeLogBytes(GetParam().Log, GetParam().Copy), GetParam().Merged);
}

const std::string L1 = "2026/12/18 09:00:00 *** one\r\n";
const std::string L2 = "2026/12/18 10:30:00 *** two\r\n";
const std::string L3 = "2026/12/19 08:00:00 *** three\r\n";
const std::string L4 = "2027/01/02 00:00:01 *** four\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeLogTest,
    testing::Values(
        LogCase{"SameLinesChangeNothing", L1 + L2, L1 + L2, L1 + L2},
        LogCase{"CopyOfAShorterLogChangesNothing", L1 + L2 + L3, L1, L1 + L2 + L3},
        LogCase{"OlderLineGoesFirst", L2 + L3, L1 + L2, L1 + L2 + L3},
        LogCase{"LineBetweenGoesBetween", L1 + L3, L1 + L2, L1 + L2 + L3},
        LogCase{"NewerLineGoesLast", L1 + L2, L1 + L3, L1 + L2 + L3},
        LogCase{"LinesOfBothInterleave", L1 + L3, L2 + L4, L1 + L2 + L3 + L4},
        LogCase{"EachLineOnce", L1, L2 + L2 + L1, L1 + L2},
        LogCase{"NoLogYet", "", L2 + L1, L1 + L2},
        LogCase{"LineEndsOfTheCopyDoNotMakeNewLines", L1 + L2,
                "2026/12/18 09:00:00 *** one\n2026/12/18 10:30:00 *** two", L1 + L2},
        LogCase{"LastLineWithoutLineEndKept", "2026/12/18 09:00:00 *** one", L2, L1 + L2},
        LogCase{"CopyLineWithoutTimeGoesLast", L1 + L2, "written by hand\r\n" + L3,
                L1 + L2 + L3 + "written by hand\r\n"},
        LogCase{"LogLineWithoutTimeStaysInPlace", L1 + "note\r\n" + L3, L2,
                L1 + "note\r\n" + L2 + L3},
        LogCase{"BlankLinesOfTheCopyAddNothing", L1, "\r\n\r\n", L1},
        LogCase{"BomAndCtrlZTailOfTheLogKept", "\xEF\xBB\xBF" + L2 + "\x1A junk", L1,
                "\xEF\xBB\xBF" + L1 + L2 + "\x1A junk"},
        LogCase{"CopyAfterCtrlZIsNotRead", L1, L2 + "\x1A" + L3, L1 + L2},
        LogCase{"SameTimeKeepsTheLogsLineFirst", L2, "2026/12/18 10:30:00 *** two again\r\n",
                L2 + "2026/12/18 10:30:00 *** two again\r\n"}));

// ---- the texts a log finishes ----------------------------------------------------------------

TEST(FinishedTexts, TakesTheTextOfEachStampedLine) {
    const auto finished =
        FinishedTexts(L1 + "not a log line *** x\r\n" + "2026/12/18 09:00:00 *** a *** b\r\n");
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_EQ(finished.count("one"), 1u);
    EXPECT_EQ(finished.count("a *** b"), 1u);
    EXPECT_EQ(finished.count("x"), 0u);
}

// ---- data.txt: the tasks of a copy neither held nor finished -------------------------------

std::string Numbered(int from, int count) {
    std::string bytes;
    for (int i = from; i < from + count; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n";
    }
    return bytes;
}

struct ListCase {
    const char* Name;
    std::string List;
    std::string Copy;
    Texts Finished;
    std::string Merged;
    bool Changed;
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.Name;
}

class MergeListTest : public testing::TestWithParam<ListCase> {};

TEST_P(MergeListTest, AddsTheTasksNeitherHeldNorFinished) {
    const ListCase& c = GetParam();
    FileRead list;
    list.Bytes = c.List;
    FileRead copy;
    copy.Bytes = c.Copy;
    TaskQueue queue, copyQueue;
    TaskListState state, copyState;
    ASSERT_TRUE(FillTaskList(queue, list, &state));
    ASSERT_TRUE(FillTaskList(copyQueue, copy, &copyState));
    const std::unordered_set<std::string> finished(c.Finished.begin(), c.Finished.end());
    EXPECT_EQ(MergeTaskCopy(queue, state, copyQueue, copyState, finished), c.Changed);
    EXPECT_EQ(FormatTaskList(queue, state), c.Merged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeListTest,
    testing::Values(
        ListCase{"AddsOnBothSides", "a\r\nb\r\n", "a\r\nc\r\n", {}, "a\r\nb\r\nc\r\n", true},
        ListCase{"SameTasksChangeNothing", "a\r\nb\r\n", "b\r\na\r\n", {}, "a\r\nb\r\n", false},
        ListCase{"FinishedHereDoesNotComeBack", "b\r\n", "a\r\nb\r\n", {"a"}, "b\r\n", false},
        ListCase{
            "FinishedThereDoesNotComeBack", "a\r\nc\r\n", "a\r\nb\r\n", {"b"}, "a\r\nc\r\n", false},
        ListCase{"FinishedThereLeavesTheList",
                 "a\r\nb\r\nc\r\n",
                 "a\r\nc\r\n",
                 {"b"},
                 "a\r\nc\r\n",
                 true},
        ListCase{"FinishedThereLeavesTheLinesAfterThe128th",
                 Numbered(0, 130),
                 Numbered(0, 128),
                 {"t129"},
                 Numbered(0, 129),
                 true},
        ListCase{
            "FinishedButListedOnBothStays", "a\r\nb\r\n", "a\r\nb\r\n", {"a"}, "a\r\nb\r\n", false},
        ListCase{"FinishedOnceOfTwiceListed",
                 "a\r\na\r\nb\r\n",
                 "a\r\nb\r\n",
                 {"a"},
                 "a\r\nb\r\n",
                 true},
        ListCase{"EmptyListTakesTheCopy", "", "a\r\nb\r\n", {}, "a\r\nb\r\n", true},
        ListCase{"ATaskTwiceInTheCopyStaysTwice", "a\r\n", "a\r\na\r\n", {}, "a\r\na\r\n", true},
        ListCase{"BlankLinesOfTheCopyAddNothing", "a\r\n", "\r\n\r\na\r\n\r\n", {}, "a\r\n", false},
        ListCase{
            "TheListsFreeSlotTakesTheTask", "a\r\n\r\nb\r\n", "c\r\n", {}, "a\r\nc\r\nb\r\n", true},
        ListCase{"FullListKeepsTheTaskAfterThe128th",
                 Numbered(0, 128),
                 "new\r\n",
                 {},
                 Numbered(0, 128) + "new\r\n",
                 true},
        ListCase{"CopysLinesAfterThe128thKept",
                 "a\r\n",
                 Numbered(0, 130),
                 {},
                 "a\r\n" + Numbered(0, 130),
                 true},
        ListCase{"LinesAfterThe128thOfBothOnce",
                 Numbered(0, 130),
                 Numbered(0, 131),
                 {},
                 Numbered(0, 131),
                 true},
        ListCase{"CopysCtrlZTailKept",
                 "a\r\n",
                 "a\r\n\x1Aold",
                 {},
                 "a\r\n\x1A"
                 "old",
                 true},
        ListCase{"SameCtrlZTailOnce",
                 "a\r\n\x1A"
                 "old",
                 "a\r\n\x1A"
                 "old",
                 {},
                 "a\r\n\x1A"
                 "old",
                 false},
        ListCase{"OtherCtrlZTailAfterTheOwn",
                 "a\r\n\x1Amine",
                 "a\r\n\x1Atheirs",
                 {},
                 "a\r\n\x1Amine\x1Atheirs",
                 true},
        ListCase{"OwnBomKept",
                 "\xEF\xBB\xBF"
                 "a\r\n",
                 "b\r\n",
                 {},
                 "\xEF\xBB\xBF"
                 "a\r\nb\r\n",
                 true},
        ListCase{"CopysTaskCutAsTheListCutsIt",
                 std::string(512, 'x') + "\r\n",
                 std::string(600, 'x') + "\r\n",
                 {},
                 std::string(512, 'x') + "\r\n",
                 false}));

// ---- the folder: copies found, merged under the lock and removed -----------------------------

enum class Run { Start, Add, Sync, NeedsSync };

struct FolderCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Files;    ///< written before the run
    std::vector<std::pair<std::string, std::string>> Arriving; ///< written once it runs
    Texts Folders;                                             ///< folders named as copies
    Run Command;
    std::string List;   ///< data.txt afterwards
    std::string Log;    ///< log.txt afterwards (empty: none)
    Texts Left;         ///< copies still there afterwards
    Texts FailedFiles;  ///< the files whose failure stands
    std::size_t Merged; ///< copies the session took in
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.Name;
}

class FolderMergeTest : public testing::TestWithParam<FolderCase> {
protected:
    Texts CopiesLeft() const {
        Texts left;
        for (const auto& entry : fs::directory_iterator(Folder_.Path())) {
            const std::string name = entry.path().filename().u8string();
            if (name != "data.txt" && name != "log.txt" && name != "data.txt.bak" &&
                name != "murvel.lock" && name != "pamo.ini") {
                left.push_back(name);
            }
        }
        std::sort(left.begin(), left.end());
        return left;
    }

    TestFolder Folder_;
};

const std::string FIN_A = "2026/12/18 09:00:00 *** a\r\n";
const std::string FIN_B = "2026/12/18 10:00:00 *** b\r\n";

TEST_P(FolderMergeTest, MergesAndRemovesTheCopies) {
    const FolderCase& c = GetParam();
    for (const auto& [name, bytes] : c.Files) {
        WriteBytes(Folder_ / name, bytes);
    }
    QueueSession session(Folder_.Path(), [] { return SOME_TIME; });
    if (c.Command != Run::Start) {
        ASSERT_TRUE(session.Start());
    }
    // What arrives while the session runs (for Start: before it).
    for (const std::string& name : c.Folders) {
        fs::create_directory(Folder_.Path() / fs::u8path(name));
    }
    for (const auto& [name, bytes] : c.Arriving) {
        WriteBytes(Folder_ / name, bytes);
    }
    switch (c.Command) {
    case Run::Start:
        session.Start();
        break;
    case Run::Add:
        session.Add("added");
        break;
    case Run::Sync:
        session.Sync();
        break;
    case Run::NeedsSync:
        ASSERT_TRUE(session.NeedsSync());
        session.Sync();
        break;
    }
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt"), c.List);
    EXPECT_EQ(fs::exists(Folder_ / "log.txt") ? ReadBytes(Folder_ / "log.txt") : "", c.Log);
    Texts left = c.Left;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(CopiesLeft(), left);
    Texts failed;
    for (const FileError& error : session.Failures()) {
        failed.push_back(error.File);
    }
    EXPECT_EQ(failed, c.FailedFiles);
    EXPECT_EQ(session.MergedCopies(), c.Merged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderMergeTest,
    testing::Values(FolderCase{"StartTakesInACopyOfTheList",
                               {{"data.txt", "a\r\nb\r\n"}, {ST_DATA, "a\r\nc\r\n"}},
                               {},
                               {},
                               Run::Start,
                               "a\r\nb\r\nc\r\n",
                               "",
                               {},
                               {},
                               1},
                    FolderCase{"FinishOnTheOtherMachineStaysFinished",
                               {{"data.txt", "a\r\nc\r\n"},
                                {"log.txt", FIN_A},
                                {ST_DATA, "a\r\nb\r\n"},
                                {ST_LOG, FIN_B}},
                               {},
                               {},
                               Run::Start,
                               "a\r\nc\r\n",
                               FIN_A + FIN_B,
                               {},
                               {},
                               2},
                    FolderCase{"CopiesOfEveryToolAtOnce",
                               {{"data.txt", "a\r\n"},
                                {"log.txt", FIN_B},
                                {ST_DATA, "b\r\nc\r\n"},
                                {NC_DATA, "d\r\n"},
                                {DB_LOG, FIN_A}},
                               {},
                               {},
                               Run::Start,
                               "d\r\nc\r\n",
                               FIN_A + FIN_B,
                               {},
                               {},
                               3},
                    FolderCase{
                        "AddTakesInACopyThatArrived",
                        {{"data.txt", "a\r\n"}, {ST_DATA, "a\r\nb\r\n"}, {ST_DATA_2, "c\r\n"}},
                        {},
                        {},
                        Run::Add,
                        "a\r\nb\r\nc\r\nadded\r\n",
                        "",
                        {},
                        {},
                        2},
                    FolderCase{"ACopyOfTheBackupIsNoList",
                               {{"data.txt", "a\r\n"}, {ST_BAK, "old\r\n"}},
                               {},
                               {},
                               Run::Sync,
                               "a\r\n",
                               "",
                               {ST_BAK},
                               {},
                               0},
                    FolderCase{"UnreadableCopyOfTheListStaysAndFails",
                               {{"data.txt", "a\r\n"}},
                               {{ST_DATA_2, "b\r\n"}},
                               {ST_DATA},
                               Run::NeedsSync,
                               "a\r\nb\r\n",
                               "",
                               {ST_DATA},
                               {ST_DATA},
                               1},
                    FolderCase{"UnreadableCopyOfTheLogHoldsBackTheLists",
                               {{"data.txt", "a\r\n"}, {"log.txt", FIN_A}, {ST_DATA, "a\r\nb\r\n"}},
                               {},
                               {ST_LOG},
                               Run::Start,
                               "a\r\n",
                               FIN_A,
                               {ST_DATA, ST_LOG},
                               {ST_LOG},
                               0},
                    FolderCase{"CopyOfTheLogAloneMakesTheLog",
                               {{"data.txt", "a\r\n"}, {DB_LOG, FIN_B}},
                               {},
                               {},
                               Run::Sync,
                               "a\r\n",
                               FIN_B,
                               {},
                               {},
                               1},
                    FolderCase{"CopyWithoutNewTasksIsRemovedAlone",
                               {{"data.txt", "a\r\nb\r\n"}},
                               {{NC_DATA, "b\r\n"}},
                               {},
                               Run::NeedsSync,
                               "a\r\nb\r\n",
                               "",
                               {},
                               {},
                               1}));

TEST(FolderMerge, UnreadableCopysFailureEndsWhenItIsGone) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    fs::create_directory(folder / ST_DATA);
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    ASSERT_EQ(session.Failures().size(), 1u);
    EXPECT_EQ(session.Failures()[0].Fault, FileFault::NotRegular);
    fs::remove(folder / ST_DATA);
    session.Sync();
    EXPECT_TRUE(session.Failures().empty());
}

TEST(FolderMerge, WindowFollowsWithoutACopy) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_FALSE(session.NeedsSync());
    WriteBytes(folder / ST_DATA, "b\r\n");
    EXPECT_TRUE(session.NeedsSync());
    const CommandOutcome outcome = session.Sync();
    EXPECT_TRUE(outcome.ViewChanged);
    EXPECT_EQ(session.Queue().SlotText(1), "b");
    EXPECT_FALSE(session.NeedsSync());
}

TEST(FolderMerge, SettingsCopyRemovedOnceTheSettingsAreWritten) {
    TestFolder folder;
    WriteBytes(folder / ST_INI, "[pamo]\r\nLeft=9999\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(fs::exists(folder / ST_INI)); // a read leaves it
    Settings settings;
    ASSERT_TRUE(session.SaveSettings(settings, 10, 20));
    EXPECT_FALSE(fs::exists(folder / ST_INI));
    EXPECT_TRUE(session.Failures().empty());
}

} // namespace
} // namespace murvel
