#include "queue/TaskListFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::DataFile;
using test::MakeReadOnly;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

// The slots as a list, "" for a free slot, up to the last used one.
std::vector<std::string> Slots(const TaskQueue& queue) {
    std::vector<std::string> slots;
    for (int i = 0; i < MAX_TASKS; ++i) {
        slots.emplace_back(queue.SlotText(i));
    }
    while (!slots.empty() && slots.back().empty()) {
        slots.pop_back();
    }
    return slots;
}

TaskQueue LoadFrom(const TestFolder& folder, std::string_view bytes,
                   TaskListState* state = nullptr) {
    WriteBytes(folder / "data.txt", bytes);
    TaskQueue queue;
    queue.Clear();
    LoadTaskList(queue, WorkFolder(folder.Path()), state);
    return queue;
}

std::string Lines(int from, int to) {
    std::string bytes;
    for (int i = from; i < to; ++i) {
        bytes += "line " + std::to_string(i) + "\r\n";
    }
    return bytes;
}

using Texts = std::vector<std::string>;

TEST(LoadTaskList, FixtureWithGapsAndCrLf) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    fs::copy_file(DataFile("data_gaps.txt"), folder / "data.txt");
    TaskQueue queue;
    queue.Clear();
    TaskListState state;
    LoadTaskList(queue, work, &state);
    EXPECT_EQ(Slots(queue), (Texts{"first", "", "second", "", "", "third", "last without end"}));
    EXPECT_EQ(queue.ComputeView().Count, 4);
    EXPECT_TRUE(state.Existed);
    EXPECT_TRUE(state.Tail.empty());

    // The next task fills the first gap; the rewrite closes the others up, CR LF each.
    ASSERT_TRUE(queue.Add("new"));
    EXPECT_EQ(queue.SlotText(1), "new");
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"),
              "first\r\nnew\r\nsecond\r\nthird\r\nlast without end\r\n");
}

struct LinesCase {
    const char* Name;
    std::string Bytes;
    Texts Slots;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.Name;
}

class LoadLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(LoadLinesTest, FillsSlotsLineByLine) {
    if (std::string(GetParam().Name) == "LongLineOfWideCharacters") {
        MURVEL_POSIX_ONLY("the case is UTF-8; Windows cuts in its ANSI code page (test_ansi_text)");
    }
    TestFolder folder;
    EXPECT_EQ(Slots(LoadFrom(folder, GetParam().Bytes)), GetParam().Slots);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadLinesTest,
    testing::Values(
        LinesCase{"Empty", "", {}}, LinesCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"LoneLf", "a\nb\n", {"a", "b"}},
        LinesCase{"LastLineWithoutEnd", "a\r\nlast", {"a", "last"}},
        LinesCase{"BlankLinesAreGaps", "\r\n\na\r\n\r\nb", {"", "", "a", "", "b"}},
        LinesCase{"CrInsideLineStays", "a\rb\r\n", {"a\rb"}},
        // Without any line feed the carriage returns end the lines, never one line of all.
        LinesCase{"CrOnlyLineEnds", "a\rb\r\rc\r", {"a", "b", "", "c"}},
        LinesCase{"CrOnlyBeforeCtrlZ",
                  "a\rb\x1A"
                  "c\nd\n",
                  {"a", "b"}},
        // NUL bytes that are no UTF-16: a few in text, or nothing but them.
        LinesCase{"NulAtEverySecondByteOfOneLineOnly",
                  std::string("a\0b\0\r\nccc\r\n", 11),
                  {"a b ", "ccc"}},
        LinesCase{"OnlyCrBeforeLfIsDropped", "a\r\r\n", {"a\r"}},
        LinesCase{"CtrlZEndsTheFile",
                  "a\r\nb\x1A"
                  "c\r\nd\r\n",
                  {"a", "b"}},
        LinesCase{"CtrlZAtLineStart",
                  "a\r\n\x1A"
                  "b\r\n",
                  {"a"}},
        LinesCase{"BlanksAreText", "  \r\n\tx \r\n", {"  ", "\tx "}},
        LinesCase{"Utf8", "\xE3\x81\x82\xE3\x81\x84\r\n", {"\xE3\x81\x82\xE3\x81\x84"}},
        // A NUL byte reads as a blank, so that no byte after it is lost and a line starting
        // with one is no free slot.
        LinesCase{"NulIsABlank", std::string("ab\0cd\r\n\0x\r\nz", 12), {"ab cd", " x", "z"}},
        LinesCase{"NulOnlyLineIsUsed", std::string("\0\r\nb\r\n", 6), {" ", "b"}},
        // A UTF-8 byte-order mark belongs to no line; one later in the file is text.
        LinesCase{"BomIsSkipped",
                  "\xEF\xBB\xBF"
                  "a\r\nb\r\n",
                  {"a", "b"}},
        LinesCase{"BomAloneIsEmpty", "\xEF\xBB\xBF", {}},
        LinesCase{"BomOnSecondLineIsText",
                  "a\r\n\xEF\xBB\xBF"
                  "b\r\n",
                  {"a", "\xEF\xBB\xBF"
                        "b"}},
        // A long line is one slot: 512 bytes of whole characters, the rest of it dropped.
        LinesCase{
            "LongLineIsCut", std::string(600, 'x') + "\r\nnext", {std::string(512, 'x'), "next"}},
        LinesCase{"LongLineOfWideCharacters",
                  [] {
                      std::string s;
                      for (int i = 0; i < 200; ++i) {
                          s += "\xE3\x81\x82";
                      }
                      return s + "\nnext";
                  }(),
                  {[] {
                       std::string s;
                       for (int i = 0; i < 170; ++i) {
                           s += "\xE3\x81\x82";
                       }
                       return s;
                   }(),
                   "next"}}),
    [](const testing::TestParamInfo<LinesCase>& info) { return info.param.Name; });

TEST(LoadTaskList, MissingFileLeavesQueueAsItWas) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskQueue queue;
    queue.Clear();
    queue.SetSlotText(4, "kept");
    TaskListState state;
    state.Existed = true;
    state.Tail = {"stale"};
    LoadTaskList(queue, work, &state);
    EXPECT_EQ(Slots(queue), (Texts{"", "", "", "", "kept"}));
    EXPECT_FALSE(state.Existed);
    EXPECT_TRUE(state.Tail.empty());
    EXPECT_FALSE(fs::exists(folder / "data.txt"));
}

TEST(LoadTaskList, DoesNotTouchCurrent) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    WriteBytes(folder / "data.txt", "a\r\nb\r\nc\r\n");
    TaskQueue queue;
    queue.Clear();
    queue.Skip();
    queue.Skip();
    LoadTaskList(queue, work);
    EXPECT_EQ(queue.Current(), 2);
}

TEST(LoadTaskList, MoreThan128LinesKeepTheRestAsTail) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    const std::string bytes = Lines(0, 128) + "\r\nline 128\r\n\r\n" + std::string(5000, 'L');
    TaskQueue queue = LoadFrom(folder, bytes, &state);
    EXPECT_EQ(queue.SlotText(0), "line 0");
    EXPECT_EQ(queue.SlotText(127), "line 127");
    EXPECT_EQ(queue.ComputeView().Count, 128);
    // Blank lines of the tail are dropped, long ones kept whole.
    EXPECT_EQ(state.Tail, (Texts{"line 128", std::string(5000, 'L')}));

    // A rewrite with the state keeps the tail; one without it drops it.
    queue.RemoveAt(0);
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"),
              Lines(1, 128) + "line 128\r\n" + std::string(5000, 'L') + "\r\n");
    ASSERT_TRUE(SaveTaskList(queue, work));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), Lines(1, 128));
}

TEST(FormatTaskList, UsedSlotsInIndexOrderThenTail) {
    TaskQueue queue;
    queue.Clear();
    EXPECT_EQ(FormatTaskList(queue), "");
    queue.SetSlotText(5, "five");
    queue.SetSlotText(2, "two");
    queue.SetSlotText(127, "last");
    queue.Skip();
    queue.Skip();
    queue.Skip();
    EXPECT_EQ(FormatTaskList(queue), "two\r\nfive\r\nlast\r\n");
    TaskListState state;
    state.Tail = {"t1", "t2"};
    EXPECT_EQ(FormatTaskList(queue, state), "two\r\nfive\r\nlast\r\nt1\r\nt2\r\n");
    state.Bom = true;
    state.AfterEof = "\x1A"
                     "after\r\n";
    EXPECT_EQ(FormatTaskList(queue, state), "\xEF\xBB\xBF"
                                            "two\r\nfive\r\nlast\r\nt1\r\nt2\r\n\x1A"
                                            "after\r\n");
}

TEST(SaveTaskList, FinishingTheOnlyTaskWritesAnEmptyFile) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, "only task\r\n", &state);
    queue.RemoveAt(queue.ComputeView().Current);
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    ASSERT_TRUE(fs::exists(folder / "data.txt"));
    EXPECT_EQ(fs::file_size(folder / "data.txt"), 0u);
    EXPECT_FALSE(TaskListChanged(work, state));
}

TEST(SaveTaskList, RewriteWithoutChangeDropsBlankLinesAndEndsEveryLineInCrLf) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskQueue queue = LoadFrom(folder, "a\n\nb\r\n\r\nc");
    ASSERT_TRUE(SaveTaskList(queue, work));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\nc\r\n");
}

TEST(SaveTaskList, ReplacesAFileEditedMeanwhile) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, "a\r\n", &state);
    WriteBytes(folder / "data.txt", "edited in an editor\r\n");
    EXPECT_TRUE(TaskListChanged(work, state));
    ASSERT_TRUE(queue.Add("b"));
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\n");
    EXPECT_FALSE(TaskListChanged(work, state));
}

TEST(SaveTaskList, FailureKeepsFileAndStateAndSaysWhy) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, Lines(0, 130), &state);
    const TaskListState before = state;
    MakeReadOnly(folder / "data.txt");
    queue.RemoveAt(0);
    const FileResult result = SaveTaskList(queue, work, &state);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Write);
    EXPECT_EQ(result.Error().File, "data.txt");
    EXPECT_EQ(result.Error().Code, test::ACCESS_DENIED);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), Lines(0, 130));
    EXPECT_EQ(state.Tail, before.Tail);
    EXPECT_EQ(state.Existed, before.Existed);
    EXPECT_EQ(state.Fingerprint, before.Fingerprint);
    EXPECT_EQ(queue.SlotText(0), "line 1");
}

TEST(SaveTaskList, FailureInMissingFolder) {
    TestFolder folder;
    TaskQueue queue;
    queue.Clear();
    queue.Add("a");
    TaskListState state;
    const FileResult result = SaveTaskList(queue, WorkFolder(folder / "missing"), &state);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().File, "data.txt");
    EXPECT_EQ(result.Error().Code, ENOENT);
    EXPECT_FALSE(state.Existed);
}

TEST(SaveTaskList, OldFileStaysAsBackup) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, "a\r\nb\r\n", &state);
    queue.RemoveAt(0);
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "a\r\nb\r\n");
    ASSERT_TRUE(queue.Add("c"));
    ASSERT_TRUE(SaveTaskList(queue, work, &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "b\r\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "b\r\nc\r\n");
}

// Bytes a rewrite keeps although no task holds them: a byte-order mark, and everything from a
// Ctrl-Z on, after the queue's lines as lines beyond the 128th are.
struct KeptCase {
    const char* Name;
    std::string Before;
    Texts Slots;
    std::string After; // once "new" is added (unless the queue is full) and the file rewritten
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.Name;
}

class KeptBytesTest : public testing::TestWithParam<KeptCase> {};

TEST_P(KeptBytesTest, StayThroughARewrite) {
    const KeptCase& c = GetParam();
    TestFolder folder;
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, c.Before, &state);
    EXPECT_EQ(Slots(queue), c.Slots);
    EXPECT_EQ(queue.Add("new"), c.Slots.size() < MAX_TASKS);
    ASSERT_TRUE(SaveTaskList(queue, WorkFolder(folder.Path()), &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), c.After);
    // And they read back as before: the rewrite is what the next load starts from.
    TaskListState again;
    EXPECT_EQ(Slots(LoadFrom(folder, c.After, &again)), Slots(queue));
    EXPECT_EQ(again.AfterEof, state.AfterEof);
    EXPECT_EQ(again.Bom, state.Bom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptBytesTest,
    testing::Values(
        // Lines a slot holds only in part come back whole while their task stays.
        KeptCase{"LongLine",
                 std::string(600, 'x') + "\r\nb\r\n",
                 {std::string(512, 'x'), "b"},
                 std::string(600, 'x') + "\r\nb\r\nnew\r\n"},
        KeptCase{"NulInALine",
                 std::string("a\0b\r\n\0\r\n", 8),
                 {"a b", " "},
                 std::string("a\0b\r\n\0\r\nnew\r\n", 13)},
        // A CR-only file is read by its lines and written in CR LF.
        KeptCase{"CrOnlyLines", "a\rb\r\rc", {"a", "b", "", "c"}, "a\r\nb\r\nnew\r\nc\r\n"},
        KeptCase{"CtrlZTail",
                 "a\r\nb\x1A"
                 "c\r\nd\r\n",
                 {"a", "b"},
                 "a\r\nb\r\nnew\r\n\x1A"
                 "c\r\nd\r\n"},
        KeptCase{"CtrlZFirst",
                 "\x1A"
                 "hidden\r\n",
                 {},
                 "new\r\n\x1A"
                 "hidden\r\n"},
        KeptCase{"CtrlZAtTheEnd", "a\r\n\x1A", {"a"}, "a\r\nnew\r\n\x1A"},
        KeptCase{"Bom",
                 "\xEF\xBB\xBF"
                 "a\r\n",
                 {"a"},
                 "\xEF\xBB\xBF"
                 "a\r\nnew\r\n"},
        KeptCase{"BomAndCtrlZ",
                 "\xEF\xBB\xBF"
                 "a\n\x1A\xFF",
                 {"a"},
                 "\xEF\xBB\xBF"
                 "a\r\nnew\r\n\x1A\xFF"},
        KeptCase{"TailThenCtrlZ",
                 Lines(0, 129) + "\x1A"
                                 "z",
                 [] {
                     Texts slots;
                     for (int i = 0; i < 128; ++i) {
                         slots.push_back("line " + std::to_string(i));
                     }
                     return slots;
                 }(),
                 // The queue is full: "new" is not added, the 129th line and the Ctrl-Z stay.
                 Lines(0, 129) + "\x1A"
                                 "z"}),
    [](const testing::TestParamInfo<KeptCase>& info) { return info.param.Name; });

TEST(LoadTaskList, Utf16FileIsRefusedAndChangesNothing) {
    const auto le = [](std::string_view text) {
        std::string bytes;
        for (char c : text) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    };
    const auto be = [&](std::string_view text) {
        const std::string bytes = le(text);
        return '\0' + bytes.substr(0, bytes.size() - 1);
    };
    for (const std::string& bytes : {
             std::string("\xFF\xFE") + le("a\r\n"),
             std::string("\xFE\xFF") + be("a\r\n"),
             // Without a byte-order mark: NULs at every second byte give it away.
             le("buy milk\r\nwalk\r\n"),
             be("buy milk\r\nwalk\r\n"),
             le("x"),
             le(std::string(3000, 'y')),
             // Characters without NUL bytes, but line feeds that are UTF-16 ones.
             std::string("\x42\x30\x44\x30\r\0\n\0\x46\x30\n\0", 12),
             std::string("\x30\x42\0\n\x30\x44\0\n", 8),
         }) {
        TestFolder folder;
        WriteBytes(folder / "data.txt", bytes);
        TaskQueue queue;
        queue.Clear();
        queue.SetSlotText(0, "kept");
        TaskListState state;
        state.Existed = true;
        const FileResult result = LoadTaskList(queue, WorkFolder(folder.Path()), &state);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Error().Fault, FileFault::Utf16);
        EXPECT_EQ(result.Error().File, "data.txt");
        EXPECT_EQ(Slots(queue), (Texts{"kept"}));
        EXPECT_TRUE(state.Existed);
    }
}

TEST(LoadTaskList, UnreadableFileIsAFailureNotAnEmptyList) {
    TestFolder folder;
    fs::create_directory(folder / "data.txt");
    TaskQueue queue;
    queue.Clear();
    queue.SetSlotText(0, "kept");
    TaskListState state;
    const WorkFolder work(folder.Path());
    const FileResult result = LoadTaskList(queue, work, &state);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Fault, FileFault::NotRegular);
    EXPECT_EQ(Slots(queue), (Texts{"kept"}));
    EXPECT_FALSE(state.Existed);
    EXPECT_TRUE(TaskListChanged(work, state));
}

TEST(TaskListChanged, NoticesEditsCreationAndRemoval) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    TaskListState state;
    TaskQueue queue;
    queue.Clear();
    LoadTaskList(queue, work, &state);
    EXPECT_FALSE(TaskListChanged(work, state)); // missing then and now

    WriteBytes(folder / "data.txt", "");
    EXPECT_TRUE(TaskListChanged(work, state)); // created, even empty

    LoadTaskList(queue, work, &state);
    EXPECT_FALSE(TaskListChanged(work, state));

    WriteBytes(folder / "data.txt", "a\r\n");
    EXPECT_TRUE(TaskListChanged(work, state));

    LoadTaskList(queue, work, &state);
    WriteBytes(folder / "data.txt", "a\n"); // only a line end differs
    EXPECT_TRUE(TaskListChanged(work, state));

    LoadTaskList(queue, work, &state);
    fs::remove(folder / "data.txt");
    EXPECT_TRUE(TaskListChanged(work, state));
}

// Any bytes load without a crash, quickly, and no slot holds more than 512 bytes.
struct BadInput {
    const char* Name;
    std::string (*Make)();
    int Count; // used slots expected
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.Name;
}

class BadTaskListTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadTaskListTest, LoadsSafely) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const std::string bytes = GetParam().Make();
    WriteBytes(folder / "data.txt", bytes);
    TaskQueue queue;
    queue.Clear();
    TaskListState state;
    LoadTaskList(queue, work, &state);
    const std::string written = FormatTaskList(queue, state);
    for (int i = 0; i < MAX_TASKS; ++i) {
        EXPECT_LE(queue.SlotText(i).size(), MAX_TASK_TEXT);
    }
    EXPECT_EQ(queue.ComputeView().Count, GetParam().Count);
    // What is written back is never more than what was read plus a CR per line.
    EXPECT_LE(written.size(), 2 * bytes.size() + 2);
    EXPECT_TRUE(state.Existed);
    EXPECT_TRUE(SaveTaskList(queue, work, &state));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTaskListTest,
    testing::Values(
        // NUL bytes read as blanks: one slot of 512 of them, and three lines.
        BadInput{"NulBytes", [] { return std::string(1000, '\0'); }, 1},
        BadInput{"NulLines", [] { return std::string("\0\n\0\r\nx\0y\n", 9); }, 3},
        BadInput{"InvalidUtf8",
                 [] {
                     std::string s;
                     for (int i = 1; i < 256; ++i) {
                         if (i != '\n' && i != 0x1A) {
                             s += static_cast<char>(i);
                         }
                     }
                     return s + "\n\xFF\xFE\xC0\xAF\xED\xA0\x80\n" + std::string(600, '\xE3');
                 },
                 3},
        BadInput{"TenMegabytesNoLineEnd", [] { return std::string(10'000'000, 'x'); }, 1},
        BadInput{"TenMegabytesOfLines",
                 [] {
                     std::string s;
                     while (s.size() < 10'000'000) {
                         s += std::string(99, 'y') + "\n";
                     }
                     return s;
                 },
                 128},
        BadInput{"MillionLines",
                 [] {
                     std::string s;
                     for (int i = 0; i < 1'000'000; ++i) {
                         s += "t\r\n";
                     }
                     return s;
                 },
                 128},
        BadInput{"MillionBlankLines", [] { return std::string(1'000'000, '\n'); }, 0},
        BadInput{"HundredKilobyteLine",
                 [] { return "short\r\n" + std::string(100'000, 'z') + "\r\nafter\r\n"; }, 3},
        // Without a line feed each carriage return ends a line: all of them blank.
        BadInput{"OnlyCarriageReturns", [] { return std::string(100'000, '\r'); }, 0},
        BadInput{"CtrlZFirst", [] { return std::string("\x1A") + "hidden\r\n"; }, 0}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.Name; });

} // namespace
} // namespace murvel
