// Texts in the ANSI code page, as Windows programs keep them: run in code page 932 (Wine takes
// it from LANG=ja_JP.UTF-8), every cut keeps whole Shift-JIS characters and the files come
// back byte for byte.
#include "queue/NewTaskText.h"
#include "queue/TaskQueue.h"
#include "session/QueueSession.h"
#include "text/TextCut.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

// Shift-JIS: "あ" 82 A0, "ソ" 83 5C (its trail byte is a backslash), "ｱ" B1 (one byte).
const std::string HIRA = "\x82\xA0";
const std::string SO = "\x83\x5C";
const std::string KANA = "\xB1";
// "日本語のタスク"
const std::string JAPANESE = "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x5E\x83\x58\x83\x4E";

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

class AnsiText : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 932u) << "the fixture needs code page 932: run Wine with "
                                     "LANG=ja_JP.UTF-8 (the locale must exist)";
    }
};

struct CutCase {
    const char* Name;
    std::string Text;
    std::size_t MaxBytes;
    std::size_t Kept;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.Name;
}

class AnsiCutTest : public AnsiText, public testing::WithParamInterface<CutCase> {};

TEST_P(AnsiCutTest, KeepsWholeCharacters) {
    const CutCase& c = GetParam();
    EXPECT_EQ(WholeCharPrefix(c.Text, c.MaxBytes), c.Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiCutTest,
    testing::Values(CutCase{"AsciiLonger", "abcdef", 4, 4},
                    CutCase{"DoubleByteFits", "a" + HIRA, 3, 3},
                    CutCase{"DoubleByteSplit", "aa" + HIRA, 3, 2},
                    CutCase{"DoubleBytesExact", Repeat(HIRA, 3), 6, 6},
                    CutCase{"DoubleByteSplitInARow", Repeat(HIRA, 3), 5, 4},
                    CutCase{"BackslashTrailStaysWithItsLead", Repeat(SO, 3), 3, 2},
                    CutCase{"HalfWidthKanaIsOneByte", Repeat(KANA, 4), 3, 3},
                    CutCase{"MixedKanaAndKanji", KANA + HIRA + KANA, 2, 1},
                    // A lead byte without a valid trail counts one byte.
                    CutCase{"LeadBeforeBlank", "\x82 abc", 1, 1},
                    CutCase{"LeadAtTheEnd", "abc\x82", 3, 3}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.Name; });

TEST_F(AnsiText, DisplayTextCutsBeforeADoubleByteCharacter) {
    struct Case {
        std::string Text;
        std::string Display;
    };
    const Case cases[] = {
        {Repeat(HIRA, 12), Repeat(HIRA, 12)},
        {Repeat(HIRA, 13), Repeat(HIRA, 12) + "..."},
        {std::string(23, 'a') + HIRA, std::string(23, 'a') + "..."},
        {std::string(22, 'a') + HIRA + "z", std::string(22, 'a') + HIRA + "..."},
        {std::string(23, 'a') + SO + "\\", std::string(23, 'a') + "..."},
    };
    for (const Case& c : cases) {
        TaskQueue queue;
        queue.Clear();
        queue.SetSlotText(0, c.Text);
        EXPECT_EQ(std::string(queue.ComputeView().DisplayText), c.Display) << c.Text;
    }
}

TEST_F(AnsiText, AddAndTheEntryCutToWholeCharacters) {
    TaskQueue queue;
    queue.Clear();
    // One byte and 256 double-byte characters are 513 bytes; the queue keeps 511 of them.
    ASSERT_TRUE(queue.Add("x" + Repeat(HIRA, 256)));
    EXPECT_EQ(queue.SlotText(0), "x" + Repeat(HIRA, 255));
    // The entry takes 511 bytes: 255 whole characters of 256.
    EXPECT_EQ(NewTaskText(Repeat(HIRA, 256)), Repeat(HIRA, 255));
}

TEST_F(AnsiText, ShiftJisFilesComeBackByteForByte) {
    TestFolder folder;
    const std::string list = JAPANESE + "\r\n" + Repeat(SO, 3) + "\r\n" + KANA + "abc\r\n";
    WriteBytes(folder / "data.txt", list);
    QueueSession session(folder.Path(), [] { return std::time_t{0}; });
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Queue().SlotText(0), JAPANESE);
    EXPECT_EQ(session.Queue().SlotText(1), Repeat(SO, 3));

    ASSERT_FALSE(session.Add(HIRA).Result.Failed());
    EXPECT_EQ(ReadBytes(folder / "data.txt"), list + HIRA + "\r\n");

    ASSERT_FALSE(session.Del(JAPANESE).Result.Failed());
    EXPECT_EQ(ReadBytes(folder / "data.txt"),
              Repeat(SO, 3) + "\r\n" + KANA + "abc\r\n" + HIRA + "\r\n");
    EXPECT_NE(ReadBytes(folder / "log.txt").find("*** " + JAPANESE + "\r\n"), std::string::npos)
        << ReadBytes(folder / "log.txt");
}

TEST_F(AnsiText, LongShiftJisLineIsCutToWholeCharacters) {
    TestFolder folder;
    // 300 characters are 600 bytes: the slot keeps 256 of them, 512 bytes.
    WriteBytes(folder / "data.txt", "x" + Repeat(HIRA, 300) + "\r\nnext\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Queue().SlotText(0), "x" + Repeat(HIRA, 255));
    EXPECT_EQ(session.Queue().SlotText(1), "next");
}

} // namespace
} // namespace murvel
