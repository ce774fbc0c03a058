#include "queue/TaskQueue.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace murvel {
namespace {

// Slot i gets texts[i]; an empty text leaves the slot free.
TaskQueue MakeQueue(const std::vector<std::string>& texts, int current = 0) {
    TaskQueue queue;
    queue.Clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        queue.SetSlotText(static_cast<int>(i), texts[i]);
    }
    for (int i = 0; i < current; ++i) {
        queue.Skip();
    }
    return queue;
}

TaskQueue FullQueue() {
    TaskQueue queue;
    queue.Clear();
    for (int i = 0; i < MAX_TASKS; ++i) {
        queue.SetSlotText(i, "task " + std::to_string(i));
    }
    return queue;
}

// The texts of the view in queue order: the current one, then the others.
std::vector<std::string> Order(const QueueView& view) {
    std::vector<std::string> order;
    if (view.Count > 0) {
        order.emplace_back(view.CurrentText);
    }
    for (int i = 0; i < view.OtherCount(); ++i) {
        order.emplace_back(view.Others[i]);
    }
    return order;
}

using Texts = std::vector<std::string>;

TEST(TaskQueue, EmptyQueueGivesEmptyView) {
    TaskQueue queue;
    queue.Clear();
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 0);
    EXPECT_STREQ(view.CurrentText, "");
    EXPECT_STREQ(view.DisplayText, "");
    EXPECT_EQ(view.Count, 0);
    EXPECT_EQ(view.OtherCount(), 0);
    EXPECT_EQ(queue.Current(), 0);
}

TEST(TaskQueue, ClearFreesEverySlotAndResetsCurrent) {
    TaskQueue queue = FullQueue();
    queue.Skip();
    queue.Skip();
    queue.Clear();
    EXPECT_EQ(queue.Current(), 0);
    for (int i = 0; i < MAX_TASKS; ++i) {
        EXPECT_EQ(queue.SlotText(i), "") << i;
    }
}

TEST(TaskQueue, SkipOnEmptyQueueThenViewReturnsToZero) {
    TaskQueue queue;
    queue.Clear();
    queue.Skip();
    EXPECT_EQ(queue.Current(), 1);
    EXPECT_EQ(queue.ComputeView().Current, 0);
    EXPECT_EQ(queue.Current(), 0);
}

TEST(TaskQueue, SkipWrapsFrom127ToZero) {
    TaskQueue queue;
    queue.Clear();
    for (int i = 0; i < 127; ++i) {
        queue.Skip();
    }
    EXPECT_EQ(queue.Current(), 127);
    queue.Skip();
    EXPECT_EQ(queue.Current(), 0);
}

TEST(TaskQueue, SkipWithSingleTaskKeepsItCurrent) {
    TaskQueue queue = MakeQueue({"", "", "only"});
    EXPECT_EQ(queue.ComputeView().Current, 2);
    queue.Skip();
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 2);
    EXPECT_STREQ(view.CurrentText, "only");
    EXPECT_EQ(view.Count, 1);
}

TEST(TaskQueue, SkipMovesToNextUsedSlot) {
    TaskQueue queue = MakeQueue({"A", "", "B", "C"});
    queue.ComputeView();
    queue.Skip();
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"B", "C", "A"}));
    queue.Skip();
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"C", "A", "B"}));
    queue.Skip();
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"A", "B", "C"}));
}

struct DisplayCase {
    const char* Name;
    std::string Text;
    std::string Display;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.Name;
}

class DisplayTextTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextTest, CutsToWholeCharacters) {
    MURVEL_POSIX_ONLY("the cases are UTF-8; Windows cuts in its ANSI code page (test_ansi_text)");
    const DisplayCase& c = GetParam();
    TaskQueue queue = MakeQueue({c.Text});
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.CurrentText, c.Text);
    EXPECT_EQ(std::string(view.DisplayText), c.Display);
    EXPECT_LE(std::strlen(view.DisplayText), DISPLAY_TEXT_BYTES + 3);
}

const std::string A24(24, 'a');
// "あ" is 3 bytes in UTF-8, "é" 2 bytes, "😀" 4 bytes.
const std::string HIRA = "\xE3\x81\x82";
const std::string E_ACUTE = "\xC3\xA9";
const std::string SMILE = "\xF0\x9F\x98\x80";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTextTest,
    testing::Values(DisplayCase{"Short", "buy milk", "buy milk"},
                    DisplayCase{"Exactly24", A24, A24},
                    DisplayCase{"Exactly25", A24 + "b", A24 + "..."},
                    DisplayCase{"Long512", std::string(512, 'x'), std::string(24, 'x') + "..."},
                    DisplayCase{"EightHiraganaFitExactly", Repeat(HIRA, 8), Repeat(HIRA, 8)},
                    DisplayCase{"NineHiraganaKeepEight", Repeat(HIRA, 9), Repeat(HIRA, 8) + "..."},
                    // 23 ASCII bytes and a 3-byte character: the character would end at byte 26.
                    DisplayCase{"CharacterAcrossTheCut", std::string(23, 'a') + HIRA,
                                std::string(23, 'a') + "..."},
                    DisplayCase{"TwoByteAcrossTheCut", std::string(23, 'a') + E_ACUTE,
                                std::string(23, 'a') + "..."},
                    DisplayCase{"TwoByteEndsAt24", std::string(22, 'a') + E_ACUTE + "z",
                                std::string(22, 'a') + E_ACUTE + "..."},
                    // A 4-byte character starting at byte 21 ends at byte 25.
                    DisplayCase{"FourByteAcrossTheCut", std::string(21, 'a') + SMILE + "tail",
                                std::string(21, 'a') + "..."},
                    DisplayCase{"FourByteEndsAt24", std::string(20, 'a') + SMILE + "tail",
                                std::string(20, 'a') + SMILE + "..."},
                    // Bytes that start no valid character are cut one by one.
                    DisplayCase{"InvalidBytes", std::string(30, '\xFF'),
                                std::string(24, '\xFF') + "..."},
                    DisplayCase{"LoneLeadByteAt23", std::string(23, 'a') + "\xE3" + "bc",
                                std::string(23, 'a') + "\xE3" + "..."}),
    [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.Name; });

TEST(TaskQueue, AddTakesLowestFreeSlotAndKeepsCurrent) {
    TaskQueue queue = MakeQueue({"0", "1", "2", "3", "4"});
    for (int i = 0; i < 3; ++i) {
        queue.Skip();
    }
    EXPECT_TRUE(queue.Add("new"));
    EXPECT_EQ(queue.SlotText(5), "new");
    EXPECT_EQ(queue.Current(), 3);
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"3", "4", "new", "0", "1", "2"}));
}

TEST(TaskQueue, AddFillsGapAndCountLeavesGapsOut) {
    TaskQueue queue = MakeQueue({"A", "", "B"});
    EXPECT_EQ(queue.ComputeView().Count, 2);
    EXPECT_TRUE(queue.Add("C"));
    EXPECT_EQ(queue.SlotText(1), "C");
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"A", "C", "B"}));
}

TEST(TaskQueue, AddToFullQueueReportsFullAndChangesNothing) {
    TaskQueue queue = FullQueue();
    queue.Skip();
    EXPECT_FALSE(queue.Add("one too many"));
    EXPECT_EQ(queue.Current(), 1);
    for (int i = 0; i < MAX_TASKS; ++i) {
        EXPECT_EQ(queue.SlotText(i), "task " + std::to_string(i));
    }
}

TEST(TaskQueue, AddCutsTo512BytesOfWholeCharacters) {
    MURVEL_POSIX_ONLY("the cases are UTF-8; Windows cuts in its ANSI code page (test_ansi_text)");
    TaskQueue queue;
    queue.Clear();
    ASSERT_TRUE(queue.Add(std::string(600, 'x')));
    EXPECT_EQ(queue.SlotText(0), std::string(512, 'x'));
    // 170 characters of 3 bytes are 510 bytes; the 171st would end at 513.
    ASSERT_TRUE(queue.Add(Repeat(HIRA, 171)));
    EXPECT_EQ(queue.SlotText(1), Repeat(HIRA, 170));
    ASSERT_TRUE(queue.Add(std::string(511, 'x')));
    EXPECT_EQ(queue.SlotText(2).size(), 511u);
    ASSERT_TRUE(queue.Add(std::string(511, 'x') + E_ACUTE));
    EXPECT_EQ(queue.SlotText(3), std::string(511, 'x'));
}

TEST(TaskQueue, AddOfEmptyTextStoresNothing) {
    TaskQueue queue;
    queue.Clear();
    EXPECT_FALSE(queue.Add(""));
    EXPECT_FALSE(queue.Add(std::string_view("\0abc", 4)));
    EXPECT_EQ(queue.ComputeView().Count, 0);
}

TEST(TaskQueue, RemoveAtOnFullQueueFreesLastSlot) {
    TaskQueue queue = FullQueue();
    queue.RemoveAt(0);
    EXPECT_EQ(queue.SlotText(0), "task 1");
    EXPECT_EQ(queue.SlotText(126), "task 127");
    EXPECT_EQ(queue.SlotText(127), "");
    EXPECT_EQ(queue.ComputeView().Count, 127);
    EXPECT_TRUE(queue.Add("again"));
    EXPECT_EQ(queue.SlotText(127), "again");
}

TEST(TaskQueue, RemoveAt127MovesNothing) {
    TaskQueue queue = FullQueue();
    queue.RemoveAt(127);
    EXPECT_EQ(queue.SlotText(127), "");
    for (int i = 0; i < 127; ++i) {
        EXPECT_EQ(queue.SlotText(i), "task " + std::to_string(i));
    }
}

TEST(TaskQueue, RemoveAtMovesGapsWithTexts) {
    TaskQueue queue = MakeQueue({"A", "B", "", "C", "", "D"});
    queue.RemoveAt(1);
    EXPECT_EQ(queue.SlotText(0), "A");
    EXPECT_EQ(queue.SlotText(1), "");
    EXPECT_EQ(queue.SlotText(2), "C");
    EXPECT_EQ(queue.SlotText(3), "");
    EXPECT_EQ(queue.SlotText(4), "D");
    EXPECT_EQ(queue.SlotText(5), "");
}

TEST(TaskQueue, RemoveAtKeepsCurrentAndViewMovesToFollowingTask) {
    TaskQueue queue = MakeQueue({"0", "1", "2", "3", "4"});
    queue.Skip();
    queue.Skip();
    queue.RemoveAt(2);
    EXPECT_EQ(queue.Current(), 2);
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 2);
    EXPECT_STREQ(view.CurrentText, "3");
}

TEST(TaskQueue, RemovingLastUsedSlotWrapsToSlotZero) {
    TaskQueue queue = MakeQueue({"0", "1", "2", "3", "4"});
    for (int i = 0; i < 4; ++i) {
        queue.Skip();
    }
    queue.RemoveAt(4);
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 0);
    EXPECT_EQ(Order(view), (Texts{"0", "1", "2", "3"}));
}

TEST(TaskQueue, SelectByTextTakesHighestMatchingSlot) {
    TaskQueue queue = MakeQueue({"same", "other", "same", "last"});
    queue.ComputeView();
    queue.SelectByText("same");
    EXPECT_EQ(queue.Current(), 2);
    // Already current: nothing changes.
    queue.SelectByText("same");
    EXPECT_EQ(queue.Current(), 2);
}

TEST(TaskQueue, SelectByTextThenViewListsFollowingTasksFirst) {
    TaskQueue queue = MakeQueue({"A", "B", "C", "D"});
    queue.ComputeView();
    queue.SelectByText("C");
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 2);
    EXPECT_EQ(Order(view), (Texts{"C", "D", "A", "B"}));
}

TEST(TaskQueue, SelectByTextWithoutMatchKeepsCurrent) {
    TaskQueue queue = MakeQueue({"A", "B"});
    queue.Skip();
    for (const std::string& text : {std::string("missing"), std::string("A "), std::string("a"),
                                    std::string("A\0B", 3), std::string(600, 'A')}) {
        queue.SelectByText(text);
        EXPECT_EQ(queue.Current(), 1);
    }
}

TEST(TaskQueue, SelectByTextComparesWholeText) {
    TaskQueue queue = MakeQueue({"abc", "ab"});
    queue.SelectByText("ab");
    EXPECT_EQ(queue.Current(), 1);
    queue.SelectByText("abc");
    EXPECT_EQ(queue.Current(), 0);
}

TEST(TaskQueue, SelectByEmptyTextTakesHighestFreeSlot) {
    TaskQueue queue = FullQueue();
    queue.SetSlotText(10, "");
    queue.SetSlotText(20, "");
    queue.SelectByText("");
    EXPECT_EQ(queue.Current(), 20);
}

TEST(TaskQueue, SetSlotTextReplacesAndEmptyFrees) {
    TaskQueue queue = MakeQueue({"A", "B"});
    queue.SetSlotText(0, "longer text than before");
    queue.SetSlotText(0, "C");
    EXPECT_EQ(queue.SlotText(0), "C");
    queue.SetSlotText(1, "");
    EXPECT_EQ(queue.SlotText(1), "");
    EXPECT_EQ(queue.ComputeView().Count, 1);
}

TEST(TaskQueue, SetSlotTextEndsAtNulByte) {
    TaskQueue queue;
    queue.Clear();
    queue.SetSlotText(3, std::string_view("before\0after", 12));
    EXPECT_EQ(queue.SlotText(3), "before");
}

TEST(TaskQueue, IndexesOutsideTheRingAreIgnored) {
    TaskQueue queue = MakeQueue({"A"});
    queue.SetSlotText(-1, "x");
    queue.SetSlotText(MAX_TASKS, "x");
    queue.RemoveAt(-1);
    queue.RemoveAt(MAX_TASKS);
    EXPECT_EQ(queue.SlotText(-1), "");
    EXPECT_EQ(queue.SlotText(MAX_TASKS), "");
    EXPECT_EQ(Order(queue.ComputeView()), (Texts{"A"}));
}

TEST(TaskQueue, ViewPointsIntoSlotsAndChangesNoSlot) {
    TaskQueue queue = MakeQueue({"A", "", "B", "C"});
    queue.Skip();
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Current, 2);
    EXPECT_EQ(view.Count, 3);
    EXPECT_EQ(view.CurrentText, queue.SlotText(2).data());
    EXPECT_EQ(view.Others[0], queue.SlotText(3).data());
    EXPECT_EQ(view.Others[1], queue.SlotText(0).data());
    EXPECT_EQ(queue.SlotText(1), "");
}

TEST(TaskQueue, FullQueueViewListsAll127Others) {
    TaskQueue queue = FullQueue();
    for (int i = 0; i < 100; ++i) {
        queue.Skip();
    }
    const QueueView view = queue.ComputeView();
    EXPECT_EQ(view.Count, 128);
    EXPECT_EQ(view.OtherCount(), 127);
    EXPECT_STREQ(view.CurrentText, "task 100");
    EXPECT_STREQ(view.Others[0], "task 101");
    EXPECT_STREQ(view.Others[27], "task 0");
    EXPECT_STREQ(view.Others[126], "task 99");
}

TEST(TaskQueue, SkipAroundAFullRingVisitsEverySlot) {
    TaskQueue queue;
    queue.Clear();
    for (int i = 0; i < MAX_TASKS; ++i) {
        queue.SetSlotText(i, std::string(512, static_cast<char>('a' + i % 26)));
    }
    // Two rounds: the current index wraps from 127 to 0 and every view holds the whole ring.
    for (int i = 1; i <= 2 * MAX_TASKS; ++i) {
        queue.Skip();
        const QueueView view = queue.ComputeView();
        ASSERT_EQ(view.Current, i % MAX_TASKS);
        ASSERT_EQ(view.Count, MAX_TASKS);
        ASSERT_EQ(view.Others[0], queue.SlotText((i + 1) % MAX_TASKS).data());
    }
}

} // namespace
} // namespace murvel
