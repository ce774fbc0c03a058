#include "settings/SettingsFile.h"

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

std::vector<std::int32_t> Values(const Settings& s) {
    return {s.Transparent, s.Color_R, s.Color_G, s.Color_B, s.Left, s.Top, s.Square};
}

using Ints = std::vector<std::int32_t>;

Settings Loaded(const TestFolder& folder) {
    Settings settings;
    // Whatever the record held before, loading sets every field.
    settings.Transparent = settings.Color_R = settings.Color_G = settings.Color_B = -99;
    settings.Left = settings.Top = settings.Square = -99;
    LoadSettings(settings, folder.Path());
    return settings;
}

TEST(LoadSettings, NoFileGivesTheDefaults) {
    TestFolder folder;
    EXPECT_EQ(Values(Loaded(folder)), (Ints{255, 255, 255, 255, 0, 0, 0}));
    EXPECT_FALSE(fs::exists(folder / "pamo.ini"));
}

TEST(SaveSettings, NoFileCreatesSectionWithSevenKeysInOrder) {
    TestFolder folder;
    Settings settings = Loaded(folder);
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 100, 200));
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
    // of two keys counts, the second [SYSTEM] section and the [Other] section are not read.
    EXPECT_EQ(Values(settings), (Ints{200, 12, 0, 255, 0, 0, 0}));
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), -5, 7));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), ReadBytes(DataFile("pamo_mixed_saved.ini")));
    // A second save with the same values changes nothing more.
    ASSERT_TRUE(SaveSettings(Loaded(folder), folder.Path(), -5, 7));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), ReadBytes(DataFile("pamo_mixed_saved.ini")));
}

TEST(SettingsFile, OnlyTransparentGainsTheSixOtherKeysAfterIt) {
    TestFolder folder;
    fs::copy_file(DataFile("pamo_transparent_only.ini"), folder / "pamo.ini");
    const Settings settings = Loaded(folder);
    EXPECT_EQ(Values(settings), (Ints{20, 255, 255, 255, 0, 0, 0}));
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 0, 0));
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
    ASSERT_TRUE(SaveSettings(Loaded(folder), folder.Path(), 1, 2));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[SYSTEM]\r\nTransparent=20\r\nColor_R=255\r\nColor_G=255\r\nColor_B=255\r\n"
              "Left=1\r\nTop=2\r\nSquare=0\r\n");

    // Without a section line the key belongs to no section, so it is not read.
    WriteBytes(folder / "pamo.ini", "Transparent=20");
    const Settings settings = Loaded(folder);
    EXPECT_EQ(settings.Transparent, 255);
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 1, 2));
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
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), -1920, -2147483647 - 1));
    const Settings loaded = Loaded(folder);
    EXPECT_EQ(Values(loaded), (Ints{20, 1, 2, -1, -1920, -2147483647 - 1, 5}));
    EXPECT_NE(ReadBytes(folder / "pamo.ini").find("Color_B=-1\r\n"), std::string::npos);
}

TEST(SettingsFile, TwoWritesStoreTwoPositionsAndKeepOtherKeys) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", "[Mine]\r\nNote=hello\r\n[SYSTEM]\r\nUser=1\r\n");
    const Settings settings = Loaded(folder);
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 10, 20));
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 30, 40));
    EXPECT_EQ(settings.Left, 0);
    EXPECT_EQ(settings.Top, 0);
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[Mine]\r\nNote=hello\r\n[SYSTEM]\r\nUser=1\r\nTransparent=255\r\nColor_R=255\r\n"
              "Color_G=255\r\nColor_B=255\r\nLeft=30\r\nTop=40\r\nSquare=0\r\n");
}

TEST(SettingsFile, NewTextGoesBeforeCtrlZ) {
    TestFolder folder;
    WriteBytes(folder / "pamo.ini", "[SYSTEM]\r\nSquare=1\r\n\x1A[SYSTEM]\r\nTop=9\r\n");
    EXPECT_EQ(Loaded(folder).Top, 0);
    ASSERT_TRUE(SaveSettings(Loaded(folder), folder.Path(), 3, 4));
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"),
              "[SYSTEM]\r\nSquare=1\r\nTransparent=255\r\nColor_R=255\r\nColor_G=255\r\n"
              "Color_B=255\r\nLeft=3\r\nTop=4\r\n\x1A[SYSTEM]\r\nTop=9\r\n");
}

TEST(SaveSettings, ReadOnlyFileStaysAsItWas) {
    TestFolder folder;
    const std::string before = "[SYSTEM]\r\nTransparent=20\r\n";
    WriteBytes(folder / "pamo.ini", before);
    MakeReadOnly(folder / "pamo.ini");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(Loaded(folder), folder.Path(), 1, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot write " + (folder / "pamo.ini").string() + ": Permission denied\n");
    EXPECT_EQ(ReadBytes(folder / "pamo.ini"), before);
    EXPECT_EQ(test::CountFilesStartingWith(folder.Path(), ".pamo.ini"), 0);
}

TEST(SaveSettings, MissingFolderFails) {
    TestFolder folder;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(Settings{}, folder / "missing", 1, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot write " + (folder / "missing" / "pamo.ini").string() +
                  ": No such file or directory\n");
}

TEST(SaveSettings, UnreadableFileIsNotReplaced) {
    TestFolder folder;
    fs::create_directory(folder / "pamo.ini");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(Settings{}, folder.Path(), 1, 2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot read " + (folder / "pamo.ini").string() + ": Is a directory\n");
    EXPECT_TRUE(fs::is_directory(folder / "pamo.ini"));
}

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
    ASSERT_TRUE(SaveSettings(settings, folder.Path(), 1, 2));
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
