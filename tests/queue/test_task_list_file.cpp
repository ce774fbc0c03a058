#include "queue/TaskListFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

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
    LoadTaskList(queue, folder.Path(), state);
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
    fs::copy_file(DataFile("data_gaps.txt"), folder / "data.txt");
    TaskQueue queue;
    queue.Clear();
    TaskListState state;
    LoadTaskList(queue, folder.Path(), &state);
    EXPECT_EQ(Slots(queue), (Texts{"first", "", "second", "", "", "third", "last without end"}));
    EXPECT_EQ(queue.ComputeView().Count, 4);
    EXPECT_TRUE(state.Existed);
    EXPECT_TRUE(state.Tail.empty());

    // The next task fills the first gap; the rewrite closes the others up, CR LF each.
    ASSERT_TRUE(queue.Add("new"));
    EXPECT_EQ(queue.SlotText(1), "new");
    ASSERT_TRUE(SaveTaskList(queue, folder.Path(), &state));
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
        // A slot holds a zero-terminated text: the text ends at a NUL byte.
        LinesCase{"NulEndsTheText", std::string("ab\0cd\r\n\0x\r\nz", 12), {"ab", "", "z"}},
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
    TaskQueue queue;
    queue.Clear();
    queue.SetSlotText(4, "kept");
    TaskListState state;
    state.Existed = true;
    state.Tail = {"stale"};
    LoadTaskList(queue, folder.Path(), &state);
    EXPECT_EQ(Slots(queue), (Texts{"", "", "", "", "kept"}));
    EXPECT_FALSE(state.Existed);
    EXPECT_TRUE(state.Tail.empty());
    EXPECT_FALSE(fs::exists(folder / "data.txt"));
}

TEST(LoadTaskList, DoesNotTouchCurrent) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\nb\r\nc\r\n");
    TaskQueue queue;
    queue.Clear();
    queue.Skip();
    queue.Skip();
    LoadTaskList(queue, folder.Path());
    EXPECT_EQ(queue.Current(), 2);
}

TEST(LoadTaskList, MoreThan128LinesKeepTheRestAsTail) {
    TestFolder folder;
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
    ASSERT_TRUE(SaveTaskList(queue, folder.Path(), &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"),
              Lines(1, 128) + "line 128\r\n" + std::string(5000, 'L') + "\r\n");
    ASSERT_TRUE(SaveTaskList(queue, folder.Path()));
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
    EXPECT_EQ(FormatTaskList(queue, {"t1", "t2"}), "two\r\nfive\r\nlast\r\nt1\r\nt2\r\n");
}

TEST(SaveTaskList, FinishingTheOnlyTaskWritesAnEmptyFile) {
    TestFolder folder;
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, "only task\r\n", &state);
    queue.RemoveAt(queue.ComputeView().Current);
    ASSERT_TRUE(SaveTaskList(queue, folder.Path(), &state));
    ASSERT_TRUE(fs::exists(folder / "data.txt"));
    EXPECT_EQ(fs::file_size(folder / "data.txt"), 0u);
    EXPECT_FALSE(TaskListChanged(folder.Path(), state));
}

TEST(SaveTaskList, RewriteWithoutChangeDropsBlankLinesAndEndsEveryLineInCrLf) {
    TestFolder folder;
    TaskQueue queue = LoadFrom(folder, "a\n\nb\r\n\r\nc");
    ASSERT_TRUE(SaveTaskList(queue, folder.Path()));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\nc\r\n");
}

TEST(SaveTaskList, ReplacesAFileEditedMeanwhile) {
    TestFolder folder;
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, "a\r\n", &state);
    WriteBytes(folder / "data.txt", "edited in an editor\r\n");
    EXPECT_TRUE(TaskListChanged(folder.Path(), state));
    ASSERT_TRUE(queue.Add("b"));
    ASSERT_TRUE(SaveTaskList(queue, folder.Path(), &state));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\n");
    EXPECT_FALSE(TaskListChanged(folder.Path(), state));
}

TEST(SaveTaskList, FailureKeepsFileAndStateAndSaysWhy) {
    TestFolder folder;
    TaskListState state;
    TaskQueue queue = LoadFrom(folder, Lines(0, 130), &state);
    const TaskListState before = state;
    MakeReadOnly(folder / "data.txt");
    queue.RemoveAt(0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveTaskList(queue, folder.Path(), &state));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot write " + (folder / "data.txt").string() + ": Permission denied\n");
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
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveTaskList(queue, folder / "missing", &state));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot write " + (folder / "missing" / "data.txt").string() +
                  ": No such file or directory\n");
    EXPECT_FALSE(state.Existed);
}

TEST(TaskListChanged, NoticesEditsCreationAndRemoval) {
    TestFolder folder;
    TaskListState state;
    TaskQueue queue;
    queue.Clear();
    LoadTaskList(queue, folder.Path(), &state);
    EXPECT_FALSE(TaskListChanged(folder.Path(), state)); // missing then and now

    WriteBytes(folder / "data.txt", "");
    EXPECT_TRUE(TaskListChanged(folder.Path(), state)); // created, even empty

    LoadTaskList(queue, folder.Path(), &state);
    EXPECT_FALSE(TaskListChanged(folder.Path(), state));

    WriteBytes(folder / "data.txt", "a\r\n");
    EXPECT_TRUE(TaskListChanged(folder.Path(), state));

    LoadTaskList(queue, folder.Path(), &state);
    WriteBytes(folder / "data.txt", "a\n"); // only a line end differs
    EXPECT_TRUE(TaskListChanged(folder.Path(), state));

    LoadTaskList(queue, folder.Path(), &state);
    fs::remove(folder / "data.txt");
    EXPECT_TRUE(TaskListChanged(folder.Path(), state));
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
    const std::string bytes = GetParam().Make();
    WriteBytes(folder / "data.txt", bytes);
    TaskQueue queue;
    queue.Clear();
    TaskListState state;
    LoadTaskList(queue, folder.Path(), &state);
    const std::string written = FormatTaskList(queue, state.Tail);
    for (int i = 0; i < MAX_TASKS; ++i) {
        EXPECT_LE(queue.SlotText(i).size(), MAX_TASK_TEXT);
    }
    EXPECT_EQ(queue.ComputeView().Count, GetParam().Count);
    // What is written back is never more than what was read plus a CR per line.
    EXPECT_LE(written.size(), 2 * bytes.size() + 2);
    EXPECT_TRUE(state.Existed);
    EXPECT_TRUE(SaveTaskList(queue, folder.Path(), &state));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTaskListTest,
    testing::Values(
        BadInput{"NulBytes", [] { return std::string(1000, '\0'); }, 0},
        BadInput{"NulLines", [] { return std::string("\0\n\0\r\nx\0y\n", 9); }, 1},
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
        BadInput{"OnlyCarriageReturns", [] { return std::string(100'000, '\r'); }, 1},
        BadInput{"CtrlZFirst", [] { return std::string("\x1A") + "hidden\r\n"; }, 0}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.Name; });

} // namespace
} // namespace murvel
