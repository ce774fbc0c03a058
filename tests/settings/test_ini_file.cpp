#include "settings/IniFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace murvel {
namespace {

struct IntCase {
    const char* Name;
    const char* Text;
    std::int32_t Value;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.Name;
}

class ParseProfileIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ParseProfileIntTest, ReadsLeadingDecimalNumber) {
    EXPECT_EQ(ParseProfileInt(GetParam().Text), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseProfileIntTest,
    testing::Values(IntCase{"Zero", "0", 0}, IntCase{"Plain", "255", 255},
                    IntCase{"Negative", "-1", -1}, IntCase{"PlusSign", "+7", 7},
                    IntCase{"LeadingZeros", "007", 7}, IntCase{"LeadingBlanks", " \t 42", 42},
                    IntCase{"TextAfterNumber", "12abc", 12}, IntCase{"BlankAfterNumber", "3 4", 3},
                    IntCase{"Empty", "", 0}, IntCase{"NoDigits", "abc", 0},
                    IntCase{"SignOnly", "-", 0}, IntCase{"BlankAfterSign", "- 5", 0},
                    IntCase{"HexPrefix", "0x1F", 0}, IntCase{"Fraction", "2.5", 2},
                    IntCase{"Largest", "2147483647", 2147483647},
                    IntCase{"Smallest", "-2147483648", -2147483647 - 1},
                    IntCase{"WrapsAbove32Bits", "4294967297", 1},
                    IntCase{"WrapsToNegative", "2147483648", -2147483647 - 1},
                    IntCase{"VeryLong", "99999999999999999999999999", -469762049}),
    [](const testing::TestParamInfo<IntCase>& info) { return info.param.Name; });

struct ValueCase {
    const char* Name;
    std::string Bytes;
    const char* Section;
    const char* Key;
    std::optional<std::string> Value;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.Name;
}

class IniValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(IniValueTest, FindsValue) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(IniFile(c.Bytes).Value(c.Section, c.Key), c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniValueTest,
    testing::Values(
        ValueCase{"Simple", "[S]\r\nk=v\r\n", "S", "k", "v"},
        ValueCase{"EmptyText", "", "S", "k", std::nullopt},
        ValueCase{"MissingSection", "[T]\r\nk=v\r\n", "S", "k", std::nullopt},
        ValueCase{"MissingKey", "[S]\r\nj=v\r\n", "S", "k", std::nullopt},
        ValueCase{"KeyBeforeAnySection", "k=v\r\n[S]\r\n", "S", "k", std::nullopt},
        ValueCase{"KeyOfOtherSection", "[S]\r\n[T]\r\nk=v\r\n", "S", "k", std::nullopt},
        ValueCase{"SectionCase", "[system]\r\nk=v\r\n", "SYSTEM", "k", "v"},
        ValueCase{"KeyCase", "[S]\r\nCOLOR_r=v\r\n", "S", "Color_R", "v"},
        ValueCase{"BlanksAroundEverything", " [ S ] \r\n \t k \t = \t v w \t\r\n", "S", "k", "v w"},
        ValueCase{"EmptyValue", "[S]\r\nk=\r\n", "S", "k", ""},
        ValueCase{"EqualsInValue", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        ValueCase{"FirstKeyCounts", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        ValueCase{"FirstSectionCounts", "[S]\r\nj=1\r\n[s]\r\nk=2\r\n", "S", "k", std::nullopt},
        ValueCase{"CommentIsNoKey", "[S]\r\n;k=1\r\n#k=2\r\nk=3\r\n", "S", "k", "3"},
        // A key without "=" is the key, without a value: the system reads the default.
        ValueCase{"LineWithoutEquals", "[S]\r\nk\r\nk=4\r\n", "S", "k", std::nullopt},
        ValueCase{"LineWithoutEqualsOfOtherKey", "[S]\r\nj\r\nk=4\r\n", "S", "k", "4"},
        ValueCase{"LoneCr", "[S]\rj=1\rk=5\r", "S", "k", "5"},
        ValueCase{"MixedLineEnds", "[S]\r\nj=1\nm=2\rk=5\r\n", "S", "k", "5"},
        ValueCase{"SectionWithoutBracketIsNoSection", "[S\r\nk=5\r\n", "S", "k", std::nullopt},
        ValueCase{"QuotedValue", "[S]\r\nk=\"7\"\r\n", "S", "k", "7"},
        ValueCase{"SingleQuotedValue", "[S]\r\nk='7'\r\n", "S", "k", "7"},
        ValueCase{"UnmatchedQuote", "[S]\r\nk=\"7\r\n", "S", "k", "\"7"},
        ValueCase{"LoneLf", "[S]\nk=5\n", "S", "k", "5"},
        ValueCase{"NoFinalLineEnd", "[S]\r\nk=6", "S", "k", "6"},
        // The system's functions read a Ctrl-Z as a blank: it ends nothing.
        ValueCase{"CtrlZIsABlank", "[S]\r\nj=1\x1A\r\nk=7\r\n", "S", "k", "7"},
        ValueCase{"CtrlZAroundNames", "\x1A[S]\r\n\x1Ak \x1A= 5\x1A\r\n", "S", "k", "5"},
        ValueCase{"CtrlZInValue",
                  "[S]\r\nk=1\x1A"
                  "00\r\n",
                  "S", "k",
                  "1\x1A"
                  "00"},
        ValueCase{"BomBeforeFirstSection", "\xEF\xBB\xBF[S]\r\nk=8\r\n", "S", "k", "8"},
        ValueCase{"BinaryBytes", std::string("[S]\r\n\0\xFF=1\r\nk=\xFE\0\r\n", 17), "S", "k",
                  std::string("\xFE\0", 2)}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.Name; });

TEST(IniFile, BytesRoundTripUnchanged) {
    for (const std::string& bytes :
         {std::string(""), std::string("no line end"), std::string("a\r\nb\nc\r\n"),
          std::string("\r\n\n\r\n"), std::string("a\rb\r\r\n"),
          std::string("[S]\r\nk=1\x1A garbage\r\n[T]\nk=2"), std::string("\x1A"),
          std::string("x\0y\n", 4), std::string("\xEF\xBB\xBF[S]\r\nk=1\r\n"),
          std::string("\xEF\xBB\xBF"), std::string("\xEF\xBB")}) {
        EXPECT_EQ(IniFile(bytes).Bytes(), bytes);
    }
}

struct SetCase {
    const char* Name;
    std::string Before;
    const char* Section;
    const char* Key;
    const char* Value;
    std::string After;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.Name;
}

class IniSetValueTest : public testing::TestWithParam<SetCase> {};

TEST_P(IniSetValueTest, ChangesOnlyWhatItMust) {
    const SetCase& c = GetParam();
    IniFile ini(c.Before);
    ini.SetValue(c.Section, c.Key, c.Value);
    EXPECT_EQ(ini.Bytes(), c.After);
    EXPECT_EQ(ini.Value(c.Section, c.Key), c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniSetValueTest,
    testing::Values(
        SetCase{"EmptyText", "", "S", "k", "1", "[S]\r\nk=1\r\n"},
        // A changed line keeps its own line end, an added one takes the file's: no file gets
        // mixed line ends from a write.
        SetCase{"ExistingKeyInPlace", "[S]\nk=1\nj=2\n", "S", "k", "9", "[S]\nk=9\nj=2\n"},
        SetCase{"AddedKeyTakesTheFilesLf", "[S]\nj=2\n", "S", "k", "9", "[S]\nj=2\nk=9\n"},
        SetCase{"AddedKeyTakesTheFilesCr", "[S]\rj=2\r", "S", "k", "9", "[S]\rj=2\rk=9\r"},
        SetCase{"CrOnlyKeyInPlace", "[S]\rk=1\rj=2\r", "S", "k", "9", "[S]\rk=9\rj=2\r"},
        SetCase{"KeyWithoutEqualsGetsItsValueInPlace", "[S]\r\n  k  \r\nj=2\r\n", "S", "k", "9",
                "[S]\r\n  k=9\r\nj=2\r\n"},
        // Only the value changes: the key keeps the file's spelling and the blanks before it.
        SetCase{"ExistingKeyKeepsFilesSpelling", "[s]\r\n  KEY = 1 \r\n", "S", "Key", "2",
                "[s]\r\n  KEY = 2\r\n"},
        SetCase{"LowerCaseKeyStaysLowerCase", "[SYSTEM]\r\ntransparent=200\r\n", "SYSTEM",
                "Transparent", "150", "[SYSTEM]\r\ntransparent=150\r\n"},
        SetCase{"ValueEndingInLineWithoutEnd", "[S]\r\nk=1", "S", "k", "2", "[S]\r\nk=2"},
        // A byte-order mark belongs to no line: the section after it is found, the mark kept.
        SetCase{"BomBeforeSection", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "2",
                "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
        SetCase{"BomOnly", "\xEF\xBB\xBF", "S", "k", "2", "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
        SetCase{"BomInsideTextIsText", "[T]\r\n\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "2",
                "[T]\r\n\xEF\xBB\xBF[S]\r\nk=1\r\n[S]\r\nk=2\r\n"},
        SetCase{"FirstOfRepeatedKeys", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "3",
                "[S]\r\nk=3\r\nk=2\r\n"},
        SetCase{"MissingKeyAfterLastNonBlankLine", "[S]\r\na=1\r\n; note\r\n\r\n\r\n[T]\r\n", "S",
                "k", "5", "[S]\r\na=1\r\n; note\r\nk=5\r\n\r\n\r\n[T]\r\n"},
        SetCase{"MissingKeyInEmptySection", "[S]\r\n\r\n[T]\r\n", "S", "k", "5",
                "[S]\r\nk=5\r\n\r\n[T]\r\n"},
        SetCase{"MissingKeyInLastSectionWithoutLineEnd", "[S]\r\na=1", "S", "k", "5",
                "[S]\r\na=1\r\nk=5\r\n"},
        SetCase{"MissingKeyGoesToFirstOfRepeatedSections", "[S]\r\na=1\r\n[S]\r\nb=2\r\n", "S", "k",
                "5", "[S]\r\na=1\r\nk=5\r\n[S]\r\nb=2\r\n"},
        SetCase{"KeyOfLaterRepeatedSectionIsNotUsed", "[S]\r\n[S]\r\nk=1\r\n", "S", "k", "5",
                "[S]\r\nk=5\r\n[S]\r\nk=1\r\n"},
        SetCase{"MissingSectionAtEnd", "[T]\nx=1\n", "S", "k", "5", "[T]\nx=1\n[S]\nk=5\n"},
        SetCase{"MissingSectionAfterLastLineWithoutEnd", "[T]\nx=1", "S", "k", "5",
                "[T]\nx=1\n[S]\nk=5\n"},
        SetCase{"MissingSectionAfterLoneCr", "[T]\rx=1\r", "S", "k", "5", "[T]\rx=1\r[S]\rk=5\r"},
        SetCase{"KeyBeforeAnySectionIsNotUsed", "k=1\r\n", "S", "k", "5", "k=1\r\n[S]\r\nk=5\r\n"},
        // A Ctrl-Z before a section's name is a blank: the section is found.
        SetCase{"CtrlZBeforeSection", "[T]\r\nx=1\r\n\x1A[S]\r\nk=1\r\n", "S", "k", "5",
                "[T]\r\nx=1\r\n\x1A[S]\r\nk=5\r\n"},
        // A CR before CR LF ends a line of its own, the CR LF a blank line after it; two CRs
        // and two CR LFs tie, which takes CR LF.
        SetCase{"CrBeforeCrLfEndsALineOfItsOwn", "[S]\r\r\nj=2\r\r\n", "S", "k", "9",
                "[S]\r\r\nj=2\rk=9\r\n\r\n"},
        // A lone CR written just before an LF would join it into one CR LF and swallow the
        // blank line after the key: there the added line ends in CR LF.
        SetCase{"AddedCrLineBeforeAnLfEndsInCrLf", "[S]\rj=2\rm=3\r\n\n", "S", "k", "9",
                "[S]\rj=2\rm=3\r\nk=9\r\n\n"},
        SetCase{"AddedKeyOnATieTakesCrLf", "[S]\nj=2\r\n", "S", "k", "9", "[S]\nj=2\r\nk=9\r\n"},
        SetCase{"AddedKeyAmongMostlyLf", "[S]\r\nj=2\nm=3\n", "S", "k", "9",
                "[S]\r\nj=2\nm=3\nk=9\n"},
        SetCase{"CtrlZInsideLine", "[S]\r\na=1\x1Atrailing", "S", "k", "5",
                "[S]\r\na=1\x1Atrailing\r\nk=5\r\n"},
        // Only the end-of-file marks after everything stay the last bytes.
        SetCase{"CtrlZAtTheEndStaysLast", "[S]\r\na=1\r\n\x1A\x1A", "S", "k", "5",
                "[S]\r\na=1\r\nk=5\r\n\x1A\x1A"},
        SetCase{"OnlyCtrlZ", "\x1A", "S", "k", "5", "[S]\r\nk=5\r\n\x1A"}),
    [](const testing::TestParamInfo<SetCase>& info) { return info.param.Name; });

TEST(IniFile, KeysAddedOneByOneStayInOrder) {
    IniFile ini("[SYSTEM]\r\nTransparent=20\r\n");
    for (const char* key : {"Color_R", "Color_G", "Color_B"}) {
        ini.SetValue("SYSTEM", key, "1");
    }
    EXPECT_EQ(ini.Bytes(), "[SYSTEM]\r\nTransparent=20\r\nColor_R=1\r\nColor_G=1\r\nColor_B=1\r\n");
}

TEST(IniFile, MillionKeysAreReadAndEdited) {
    std::string bytes = "[SYSTEM]\r\n";
    for (int i = 0; i < 1'000'000; ++i) {
        bytes += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    IniFile ini(bytes);
    EXPECT_EQ(ini.Value("SYSTEM", "k999999"), "999999");
    ini.SetValue("SYSTEM", "k5", "x");
    ini.SetValue("SYSTEM", "new", "y");
    const std::string after = ini.Bytes();
    // k5=x keeps its LF; new=y takes the line end of most lines, LF.
    EXPECT_EQ(after.size(), bytes.size() + 6);
}

} // namespace
} // namespace murvel
