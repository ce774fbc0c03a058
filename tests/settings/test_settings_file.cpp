#include "settings/SettingsFile.h"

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

std::vector<std::int32_t> Values(const Settings& s) {
    return {s.Transparent, s.Color_R, s.Color_G, s.Color_B, s.Left, s.Top, s.Square};
}

using Ints = std::vector<std::int32_t>;

Settings Loaded(const TestFolder& folder) {
    Settings settings;
    // Whatever the record held before, loading sets every field.
    settings.Transparent = settings.Color_R = settings.Color_G = settings.Color_B = -99;
    settings.Left = settings.Top = settings.Square = -99;
    const WorkFolder work(folder.Path());
    LoadSettings(settings, work);
    return settings;
}

FileResult Save(const Settings& settings, const TestFolder& folder, int left, int top) {
    const WorkFolder work(folder.Path());
    return SaveSettings(settings, work, left, top);
}

TEST(LoadSettings, NoFileGivesTheDefaults) {
    TestFolder folder;
    EXPECT_EQ(Values(Loaded(folder)), (Ints{255, 255, 255, 255, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(folder / "pamo.ini"));
}

TEST(SaveSettings, NoFileCreatesSectionWithSevenKeysInOrder) {
    TestFolder folder;
    Settings settings = Loaded(folder);
    ASSERT_TRUE(Save(settings, folder, 100, 200));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), "[SYSTEM]\r\n"
                                              "Transparent=255\r\n"
                                              "Color_R=255\r\n"
                                              "Color_G=255\r\n"
                                              "Color_B=255\r\n"
                                              "Left=100\r\n"
                                              "Top=200\r\n"
                                              "Square=0\r\n");
}

TEST(SettingsFile, MixedFileKeepsEveryOtherByteThroughASave) {
    TestFolder folder;
    fs::copy_file(DataFile("pamo_mixed.ini"), folder / "pamo.ini");
    const Settings settings = Loaded(folder);
    // Case and blanks do not matter, the number stops at "abc", an empty value is 0, the first
    // of two keys counts, the second [SYSTEM] section and the [Other] section are not read. A key
    // keeps the file's spelling and the blanks before its value.
    EXPECT_EQ(Values(settings), (Ints{200, 12, 0, 255, 0, 0, 0}));
    ASSERT_TRUE(Save(settings, folder, -5, 7));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), ReadBytes(DataFile("pamo_mixed_saved.ini")));
    // A second save with the same values changes nothing more.
    ASSERT_TRUE(Save(Loaded(folder), folder, -5, 7));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), ReadBytes(DataFile("pamo_mixed_saved.ini")));
}

TEST(SettingsFile, OnlyTransparentGainsTheSixOtherKeysAfterIt) {
    TestFolder folder;
    fs::copy_file(DataFile("pamo_transparent_only.ini"), folder / "pamo.ini");
    const Settings settings = Loaded(folder);
    EXPECT_EQ(Values(settings), (Ints{20, 255, 255, 255, 0, 0, 0}));
    ASSERT_TRUE(Save(settings, folder, 0, 0));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), "[SYSTEM]\r\n"
                                              "Transparent=20\r\n"
                                              "Color_R=255\r\n"
                                              "Color_G=255\r\n"
                                              "Color_B=255\r\n"
                                              "Left=0\r\n"
                                              "Top=0\r\n"
                                              "Square=0\r\n");
}

TEST(SettingsFile, OnlyTransparentWithoutLineEndOrSection) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", "[SYSTEM]\r\nTransparent=20");
    ASSERT_TRUE(Save(Loaded(folder), folder, 1, 2));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[SYSTEM]\r\nTransparent=20\r\nColor_R=255\r\nColor_G=255\r\nColor_B=255\r\n"
              "Left=1\r\nTop=2\r\nSquare=0\r\n");

    // Without a section line the key belongs to no section, so it is not read.
    WriteBytes(folder / "pamo.ini", "Transparent=20");
    const Settings settings = Loaded(folder);
    EXPECT_EQ(settings.Transparent, 255);
    ASSERT_TRUE(Save(settings, folder, 1, 2));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "Transparent=20\r\n[SYSTEM]\r\nTransparent=255\r\nColor_R=255\r\nColor_G=255\r\n"
              "Color_B=255\r\nLeft=1\r\nTop=2\r\nSquare=0\r\n");
}

struct LoadCase {
    const char* Name;
    std::string Bytes;
    Ints Values;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.Name;
}

class LoadSettingsTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsTest, ReadsEveryKey) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", GetParam().Bytes);
    EXPECT_EQ(Values(Loaded(folder)), GetParam().Values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsTest,
    testing::Values(
        LoadCase{"EmptyFile", "", {255, 255, 255, 255, 0, 0, 0}},
        LoadCase{"PresentZerosCount",
                 "[SYSTEM]\r\nTransparent=0\r\nColor_R=0\r\nColor_G=0\r\nColor_B=0\r\n",
                 {0, 0, 0, 0, 0, 0, 0}},
        LoadCase{"EmptyValuesAreZero",
                 "[SYSTEM]\r\nTransparent=\r\nColor_R=  \r\n",
                 {0, 0, 255, 255, 0, 0, 0}},
        LoadCase{"NegativePosition",
                 "[SYSTEM]\r\nLeft=-1200\r\nTop=-30\r\n",
                 {255, 255, 255, 255, -1200, -30, 0}},
        LoadCase{"OutOfRangeValuesStand",
                 "[SYSTEM]\r\nTransparent=999\r\nColor_B=-1\r\nSquare=5\r\n",
                 {999, 255, 255, -1, 0, 0, 5}},
        LoadCase{"OtherSectionOnly", "[Other]\r\nTransparent=1\r\n", {255, 255, 255, 255, 0, 0, 0}},
        LoadCase{"AllSeven",
                 "[SYSTEM]\nSquare=1\nTop=6\nLeft=5\nColor_B=4\nColor_G=3\nColor_R=2\n"
                 "Transparent=1\n",
                 {1, 2, 3, 4, 5, 6, 1}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.Name; });

TEST(SettingsFile, ValuesRoundTripUnchanged) {
    TestFolder folder;
    Settings settings;
    settings.Transparent = 20;
    settings.Color_R = 1;
    settings.Color_G = 2;
    settings.Color_B = -1;
    settings.Square = 5;
    ASSERT_TRUE(Save(settings, folder, -1920, -2147483647 - 1));
    const Settings loaded = Loaded(folder);
    EXPECT_EQ(Values(loaded), (Ints{20, 1, 2, -1, -1920, -2147483647 - 1, 5}));
    EXPECT_NE(ReadBytes(folder / "pamo.ini").find("Color_B=-1\r\n"), std::string::npos);
}

TEST(SettingsFile, TwoWritesStoreTwoPositionsAndKeepOtherKeys) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", "[Mine]\r\nNote=hello\r\n[SYSTEM]\r\nUser=1\r\n");
    const Settings settings = Loaded(folder);
    ASSERT_TRUE(Save(settings, folder, 10, 20));
    ASSERT_TRUE(Save(settings, folder, 30, 40));
    EXPECT_EQ(settings.Left, 0);
    EXPECT_EQ(settings.Top, 0);
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[Mine]\r\nNote=hello\r\n[SYSTEM]\r\nUser=1\r\nTransparent=255\r\nColor_R=255\r\n"
              "Color_G=255\r\nColor_B=255\r\nLeft=30\r\nTop=40\r\nSquare=0\r\n");
}

// As the system's functions read it: the Ctrl-Z is a blank before a second [SYSTEM], whose
// keys the first one hides; the new keys go to the first.
TEST(SettingsFile, CtrlZInsideTheFileIsABlank) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", "[SYSTEM]\r\nSquare=1\r\n\x1A[SYSTEM]\r\nTop=9\r\n");
    EXPECT_EQ(Loaded(folder).Top, 0);
    EXPECT_EQ(Loaded(folder).Square, 1);
    ASSERT_TRUE(Save(Loaded(folder), folder, 3, 4));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[SYSTEM]\r\nSquare=1\r\nTransparent=255\r\nColor_R=255\r\nColor_G=255\r\n"
              "Color_B=255\r\nLeft=3\r\nTop=4\r\n\x1A[SYSTEM]\r\nTop=9\r\n");
}

TEST(SaveSettings, ReadOnlyFileStaysAsItWas) {
    TestFolder folder;
    const std::string before = "[SYSTEM]\r\nTransparent=20\r\n";
    WriteBytes(folder / "pamo.ini", before);
    MakeReadOnly(folder / "pamo.ini");
    const FileResult result = Save(Loaded(folder), folder, 1, 2);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Write);
    EXPECT_EQ(result.Error().File, "pamo.ini");
    EXPECT_EQ(result.Error().Code, test::ACCESS_DENIED);
    EXPECT_EQ(result.Error().Reason, test::SystemReason(test::ACCESS_DENIED));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), before);
    EXPECT_EQ(test::CountFilesStartingWith(folder.Path(), ".pamo.ini"), 0);
}

TEST(SaveSettings, MissingFolderFails) {
    TestFolder folder;
    const WorkFolder work(folder / "missing");
    const FileResult result = SaveSettings(Settings{}, work, 1, 2);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().File, "pamo.ini");
    EXPECT_EQ(result.Error().Code, ENOENT);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

TEST(SaveSettings, FolderInItsPlaceIsNotReplaced) {
    TestFolder folder;
    fs::create_directory(folder / "pamo.ini");
    const FileResult result = Save(Settings{}, folder, 1, 2);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Write);
    EXPECT_EQ(result.Error().Fault, FileFault::NotRegular);
    EXPECT_TRUE(fs::is_directory(folder / "pamo.ini"));
}

// How a file an editor wrote in another encoding reads and is saved.
struct EncodingCase {
    const char* Name;
    std::string Bytes;
    std::int32_t Transparent; // as loaded
    std::string Saved;        // after a save at 1, 2; empty: refused and left as it was
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.Name;
}

class SettingsEncodingTest : public testing::TestWithParam<EncodingCase> {};

TEST_P(SettingsEncodingTest, LoadsAndSaves) {
    const EncodingCase& c = GetParam();
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", c.Bytes);
    Settings settings;
    const WorkFolder work(folder.Path());
    const FileResult loaded = LoadSettings(settings, work);
    EXPECT_EQ(settings.Transparent, c.Transparent);
    const FileResult saved = SaveSettings(settings, work, 1, 2);
    if (c.Saved.empty()) {
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.Error().Fault, FileFault::Utf16);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.Error().Fault, FileFault::Utf16);
        EXPECT_EQ(saved.Error().Action, FileAction::Write);
        EXPECT_EQ(ReadBytes(folder / "pamo.ini"), c.Bytes);
    } else {
        EXPECT_TRUE(loaded);
        ASSERT_TRUE(saved);
        EXPECT_EQ(ReadBytes(folder / "pamo.ini"), c.Saved);
    }
}

const std::string OTHER_KEYS = "Color_R=255\r\nColor_G=255\r\nColor_B=255\r\nLeft=1\r\nTop=2\r\n"
                               "Square=0\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsEncodingTest,
    testing::Values(
        // The mark is no part of the section line: the settings are read, no second section is
        // added, and the mark stays.
        EncodingCase{"Utf8Bom", "\xEF\xBB\xBF[SYSTEM]\r\nTransparent=200\r\n", 200,
                     "\xEF\xBB\xBF[SYSTEM]\r\nTransparent=200\r\n" + OTHER_KEYS},
        // A key the user spelled otherwise keeps the spelling; only its value is written.
        EncodingCase{"KeySpelledInLowerCase", "[system]\r\ntransparent=200\r\n", 200,
                     "[system]\r\ntransparent=200\r\n" + OTHER_KEYS},
        EncodingCase{
            "BomAndRespelledKey", "\xEF\xBB\xBF[System]\ntransparent = 90\n", 90,
            "\xEF\xBB\xBF[System]\ntransparent = 90\nColor_R=255\nColor_G=255\nColor_B=255\n"
            "Left=1\nTop=2\nSquare=0\n"},
        EncodingCase{"Utf16LittleEndian",
                     std::string("\xFF\xFE[\0S\0Y\0S\0T\0E\0M\0]\0\r\0\n\0", 22), 255, ""},
        EncodingCase{"Utf16BigEndian", std::string("\xFE\xFF\0[\0S\0]", 8), 255, ""}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.Name; });

// Any bytes load without a crash and quickly, and a save afterwards keeps them.
struct BadInput {
    const char* Name;
    std::string (*Make)();
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.Name;
}

class BadSettingsTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadSettingsTest, LoadsAndSavesSafely) {
    TestFolder folder;
    const std::string bytes = GetParam().Make();
    WriteBytes(folder / "pamo.ini", bytes);
    const Settings settings = Loaded(folder);
    ASSERT_TRUE(Save(settings, folder, 1, 2));
    const std::string after = ReadBytes(folder / "pamo.ini");
    // At most the seven key lines and a section line are added.
    EXPECT_LE(after.size(), bytes.size() + 200);
    Settings expected = settings;
    expected.Left = 1;
    expected.Top = 2;
    EXPECT_EQ(Values(Loaded(folder)), Values(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    testing::Values(
        BadInput{"NulBytes", [] { return std::string(1000, '\0'); }},
        BadInput{"NulInsideKeys",
                 [] {
                     static const char bytes[] = "[SYSTEM]\r\nTrans\0parent=1\r\nSquare=\0\r\n";
                     return std::string(bytes, sizeof bytes - 1);
                 }},
        BadInput{"InvalidUtf8",
                 [] {
                     std::string s = "[SYSTEM]\n";
                     for (int i = 128; i < 256; ++i) {
                         s += static_cast<char>(i);
                     }
                     return s + "=\xFF\n[\xC0\xAF]\nTop=\xED\xA0\x80\n";
                 }},
        BadInput{"TenMegabytesNoLineEnd", [] { return std::string(10'000'000, 'x'); }},
        BadInput{"TenMegabyteValue",
                 [] { return "[SYSTEM]\r\nLeft=" + std::string(10'000'000, '9') + "\r\n"; }},
        BadInput{"MillionLines",
                 [] {
                     std::string s = "[SYSTEM]\r\n";
                     for (int i = 0; i < 1'000'000; ++i) {
                         s += "a=b\r\n";
                     }
                     return s;
                 }},
        BadInput{"MillionSections",
                 [] {
                     std::string s;
                     for (int i = 0; i < 1'000'000; ++i) {
                         s += "[s]\n";
                     }
                     return s;
                 }},
        BadInput{"HundredKilobyteLine",
                 [] { return "[SYSTEM]\r\nColor_R=" + std::string(100'000, 'z') + "\r\n"; }},
        BadInput{"OnlyBrackets", [] { return std::string(100'000, '['); }},
        BadInput{"OnlyEquals", [] { return "[SYSTEM]\n" + std::string(100'000, '='); }}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.Name; });

} // namespace
} // namespace murvel
