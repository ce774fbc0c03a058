// The new-task box at its byte limit: the text after the cursor stays, the insertion before it
// is cut at a whole character.
#include "controller/NewTaskFit.h"

#include "TestFiles.h"
#include "queue/NewTaskText.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// The code page 932 cases need the code page Wine takes from the Japanese locale.
#define MURVEL_CP932_ONLY()                                                                        \
    ASSERT_EQ(GetACP(), 932u) << "the cases need code page 932: run Wine with LANG=ja_JP.UTF-8"
#else
#define MURVEL_CP932_ONLY()                                                                        \
    GTEST_SKIP() << "Windows only: the cases are Shift-JIS, which the ANSI code page 932 cuts"
#endif

#include <optional>
#include <ostream>
#include <string>

namespace murvel {
namespace {

struct FitCase {
    const char* Name;
    std::string Text;
    std::size_t Cursor;
    std::size_t Limit;
    std::optional<std::string> Kept; // nothing: refused
    std::size_t CursorAfter;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.Name;
}

void ExpectFit(const FitCase& c) {
    const std::optional<NewTaskFit> fit = FitNewTask(c.Text, c.Cursor, c.Limit);
    if (!c.Kept) {
        EXPECT_FALSE(fit) << "kept \"" << fit->Text << "\"";
        return;
    }
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->Text, *c.Kept);
    EXPECT_EQ(fit->Cursor, c.CursorAfter);
    EXPECT_LE(fit->Text.size(), c.Limit);
}

std::string Name(const testing::TestParamInfo<FitCase>& info) {
    return info.param.Name;
}

using std::nullopt;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

class NewTaskFitUtf8Test : public testing::TestWithParam<FitCase> {};

TEST_P(NewTaskFitUtf8Test, KeepsTheTailAndCutsTheInsertion) {
    MURVEL_POSIX_ONLY("the cases are UTF-8; Windows cuts in its ANSI code page (the cp932 cases)");
    ExpectFit(GetParam());
}

// UTF-8: "あ" E3 81 82, "😀" F0 9F 98 80.
const std::string A = "\xE3\x81\x82";
const std::string SMILE = "\xF0\x9F\x98\x80";

INSTANTIATE_TEST_SUITE_P(
    Cases, NewTaskFitUtf8Test,
    testing::Values(
        FitCase{"WithinTheLimitStaysAsItIs", "abc", 1, 5, "abc", 1},
        FitCase{"ExactlyTheLimit", "abcde", 5, 5, "abcde", 5},
        FitCase{"TypedAtTheEndPastTheLimit", "abcdef", 6, 5, "abcde", 5},
        FitCase{"PasteAtTheEndCutToTheLimit", "abcdefgh", 8, 5, "abcde", 5},
        FitCase{"PasteAtTheStartKeepsTheTail", "xyzwab", 4, 5, "xyzab", 3},
        FitCase{"PasteInTheMiddleKeepsTheTail", "axyzwb", 5, 4, "axyb", 3},
        FitCase{"NoRoomLeavesOnlyTheTail", "xyzab", 3, 2, "ab", 0},
        FitCase{"TailFillingTheLimitExactly", "xabc", 1, 3, "abc", 0},
        FitCase{"TailAloneOverTheLimitIsRefused", "xabcd", 1, 3, nullopt, 0},
        FitCase{"CursorPastTheEndCountsAsTheEnd", "abcdef", 99, 5, "abcde", 5},
        FitCase{"ThreeByteCharacterWithoutRoom", "abc" + A, 6, 5, "abc", 3},
        FitCase{"CutBeforeASplitCharacter", "a" + A + A + A, 10, 6, "a" + A, 4},
        FitCase{"MultibyteTailStaysWhole", "xy" + A, 2, 4, "x" + A, 1},
        FitCase{"MultibyteInsertionBeforeTheTail", "a" + A + A + A + "b", 10, 8, "a" + A + A + "b",
                7},
        FitCase{"FourByteCharactersStayWhole", "a" + SMILE + SMILE, 9, 5, "a" + SMILE, 5},
        // Bytes that start no character are cut one by one.
        FitCase{"InvalidBytesCutOneByOne", "\x80\x80\x80\x80z", 4, 3, "\x80\x80z", 2},
        FitCase{"TheBoxLimit", std::string(600, 'x') + "tail", 600, NEW_TASK_BOX_LIMIT,
                std::string(NEW_TASK_BOX_LIMIT - 4, 'x') + "tail", NEW_TASK_BOX_LIMIT - 4}),
    Name);

class NewTaskFitCp932Test : public testing::TestWithParam<FitCase> {};

TEST_P(NewTaskFitCp932Test, KeepsTheTailAndCutsTheInsertion) {
    MURVEL_CP932_ONLY();
    ExpectFit(GetParam());
}

// Shift-JIS: "あ" 82 A0, "ソ" 83 5C (its trail byte is a backslash), "ｱ" B1 (one byte).
const std::string HIRA = "\x82\xA0";
const std::string SO = "\x83\x5C";
const std::string KANA = "\xB1";

INSTANTIATE_TEST_SUITE_P(
    Cases, NewTaskFitCp932Test,
    testing::Values(FitCase{"WithinTheLimitStaysAsItIs", HIRA + SO, 2, 4, HIRA + SO, 2},
                    FitCase{"DoubleByteWithoutRoom", "abc" + HIRA, 5, 4, "abc", 3},
                    FitCase{"CutBeforeTheTail", HIRA + HIRA + "b", 4, 4, HIRA + "b", 2},
                    FitCase{"BackslashTrailByteIsNoCharacter", SO + SO + SO, 6, 5, SO + SO, 4},
                    FitCase{"SingleByteKanaBeforeDoubleByte", KANA + HIRA + SO, 3, 4, KANA + SO, 1},
                    FitCase{"DoubleByteTailStaysWhole", "x" + SO + HIRA, 1, 4, SO + HIRA, 0},
                    FitCase{"LeadByteBeforeTheTailIsDropped", "x" + SO + HIRA, 3, 4, "x" + HIRA, 1},
                    FitCase{"TailAloneOverTheLimitIsRefused", "x" + SO + SO, 1, 3, nullopt, 0},
                    FitCase{"TheBoxLimitInDoubleBytes", Repeat(HIRA, 300) + "t", 600,
                            NEW_TASK_BOX_LIMIT, Repeat(HIRA, 255) + "t", 510}),
    Name);

} // namespace
} // namespace murvel
