#include "text/TextCut.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace murvel {
namespace {

struct CutCase {
    const char* Name;
    std::string Text;
    std::size_t MaxBytes;
    std::size_t Kept;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.Name;
}

class WholeCharPrefixTest : public testing::TestWithParam<CutCase> {};

TEST_P(WholeCharPrefixTest, KeepsWholeCharacters) {
    MURVEL_POSIX_ONLY("the cases are UTF-8; Windows cuts in its ANSI code page (test_ansi_text)");
    const CutCase& c = GetParam();
    EXPECT_EQ(WholeCharPrefix(c.Text, c.MaxBytes), c.Kept);
    EXPECT_EQ(CutToWholeChars(c.Text, c.MaxBytes), c.Text.substr(0, c.Kept));
}

// UTF-8: "é" C3 A9, "あ" E3 81 82, "😀" F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeCharPrefixTest,
    testing::Values(CutCase{"Empty", "", 24, 0}, CutCase{"ZeroLimit", "abc", 0, 0},
                    CutCase{"AsciiShorter", "abc", 24, 3}, CutCase{"AsciiExact", "abcd", 4, 4},
                    CutCase{"AsciiLonger", "abcdef", 4, 4},
                    CutCase{"TwoByteFits", "a\xC3\xA9", 3, 3},
                    CutCase{"TwoByteSplit", "aa\xC3\xA9", 3, 2},
                    CutCase{"ThreeByteFits", "\xE3\x81\x82\xE3\x81\x82", 6, 6},
                    CutCase{"ThreeByteSplitAfterOne", "\xE3\x81\x82\xE3\x81\x82", 4, 3},
                    CutCase{"ThreeByteSplitAfterTwo", "\xE3\x81\x82\xE3\x81\x82", 5, 3},
                    CutCase{"FourByteSplit", "a\xF0\x9F\x98\x80", 4, 1},
                    CutCase{"FourByteFits", "a\xF0\x9F\x98\x80z", 5, 5},
                    // Bytes that start no valid character count one each.
                    CutCase{"LoneContinuationBytes", "\x80\x80\x80\x80", 2, 2},
                    CutCase{"InvalidLeadBytes", "\xFF\xFE\xC0\xC1\xF5", 3, 3},
                    CutCase{"TruncatedSequence",
                            "\xE3\x81"
                            "abc",
                            3, 3},
                    CutCase{"TruncatedAtEnd", "ab\xE3\x81", 3, 3},
                    CutCase{"OverlongTwoByte",
                            "\xC0\xAF"
                            "x",
                            1, 1},
                    CutCase{"OverlongThreeByte", "\xE0\x80\xAF", 2, 2},
                    CutCase{"Surrogate", "\xED\xA0\x80", 2, 2},
                    CutCase{"BeyondUnicode", "\xF4\x90\x80\x80", 3, 3},
                    CutCase{"HighestCodePoint",
                            "\xF4\x8F\xBF\xBF"
                            "a",
                            4, 4},
                    CutCase{"NulIsACharacter", std::string("a\0b", 3), 2, 2}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.Name; });

TEST(WholeCharPrefix, LooksOnlyAtTheStartOfALongText) {
    const std::string text(10'000'000, 'x');
    EXPECT_EQ(WholeCharPrefix(text, 512), 512u);
}

} // namespace
} // namespace murvel
