#include "queue/CompletionLog.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

namespace murvel {
namespace {

using test::MakeReadOnly;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

// Sets the local time zone for one test and puts the previous one back.
class ScopedTimeZone final {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            Old_ = old;
        }
        test::SetTimeZone(zone);
    }
    ~ScopedTimeZone() { test::SetTimeZone(Old_ ? Old_->c_str() : nullptr); }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> Old_;
};

// 2006-12-05 09:05:03 UTC.
constexpr std::time_t DEC_5_2006 = 1165309503;
// 2024-01-02 00:00:07 UTC.
constexpr std::time_t JUST_AFTER_MIDNIGHT = 1704153607;

struct StampCase {
    const char* Name;
    const char* Zone;
    std::time_t Now;
    const char* Date;
    const char* Time;
};

void PrintTo(const StampCase& c, std::ostream* os) {
    *os << c.Name;
}

class TimestampTest : public testing::TestWithParam<StampCase> {};

TEST_P(TimestampTest, LocalDateAndTime) {
    const StampCase& c = GetParam();
    ScopedTimeZone zone(c.Zone);
    const Timestamp stamp = MakeTimestamp(c.Now);
    EXPECT_STREQ(stamp.Date, c.Date);
    EXPECT_STREQ(stamp.Time, c.Time);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimestampTest,
    testing::Values(StampCase{"LeadingZeros", "UTC", DEC_5_2006, "2006/12/05", "09:05:03"},
                    StampCase{"AfterMidnight", "UTC", JUST_AFTER_MIDNIGHT, "2024/01/02",
                              "00:00:07"},
                    StampCase{"EndOfCentury", "UTC", 946684799, "1999/12/31", "23:59:59"},
                    // Local time: nine hours east of UTC the same moment is in the evening.
                    StampCase{"LocalZoneEast", "JST-9", DEC_5_2006, "2006/12/05", "18:05:03"},
                    StampCase{"LocalZoneWestPreviousDay", "EST5", JUST_AFTER_MIDNIGHT, "2024/01/01",
                              "19:00:07"},
                    StampCase{"Epoch", "UTC", 0, "1970/01/01", "00:00:00"}),
    [](const testing::TestParamInfo<StampCase>& info) { return info.param.Name; });

TEST(LogCompletion, AppendsOneLineWithCrLf) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "write report", DEC_5_2006));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "2006/12/05 09:05:03 *** write report\r\n");
}

TEST(LogCompletion, LinesAppendInOrderAndEarlierLinesStay) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    WriteBytes(folder / "log.txt", "older line written by hand\n");
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "first", DEC_5_2006));
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "second", DEC_5_2006 + 61));
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "third", JUST_AFTER_MIDNIGHT));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "older line written by hand\n"
                                             "2006/12/05 09:05:03 *** first\r\n"
                                             "2006/12/05 09:06:04 *** second\r\n"
                                             "2024/01/02 00:00:07 *** third\r\n");
}

TEST(LogCompletion, PercentSignsAreWrittenUnchanged) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "100% done %s %d %n %%", DEC_5_2006));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "2006/12/05 09:05:03 *** 100% done %s %d %n %%\r\n");
}

TEST(LogCompletion, TextOf512BytesIsLoggedWhole) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    std::string text;
    for (int i = 0; i < 512; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), text, DEC_5_2006));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "2006/12/05 09:05:03 *** " + text + "\r\n");
}

TEST(LogCompletion, MultibyteTextIsLoggedAsItsBytes) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "\xE5\xAE\x8C\xE4\xBA\x86", DEC_5_2006));
    EXPECT_EQ(ReadBytes(folder / "log.txt"),
              "2006/12/05 09:05:03 *** \xE5\xAE\x8C\xE4\xBA\x86\r\n");
}

TEST(LogCompletion, EmptyTextCreatesEmptyFileAndWritesNothing) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "", DEC_5_2006));
    ASSERT_TRUE(fs::exists(folder / "log.txt"));
    EXPECT_EQ(fs::file_size(folder / "log.txt"), 0u);
    WriteBytes(folder / "log.txt", "x\r\n");
    ASSERT_TRUE(LogCompletion(WorkFolder(folder.Path()), "", DEC_5_2006));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "x\r\n");
}

TEST(LogCompletion, ReadOnlyLogLosesTheLineAndSaysSo) {
    ScopedTimeZone zone("UTC");
    TestFolder folder;
    WriteBytes(folder / "log.txt", "kept\r\n");
    MakeReadOnly(folder / "log.txt");
    const FileResult result = LogCompletion(WorkFolder(folder.Path()), "lost", DEC_5_2006);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Append);
    EXPECT_EQ(result.Error().File, "log.txt");
    EXPECT_EQ(result.Error().Code, test::ACCESS_DENIED);
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "kept\r\n");
}

TEST(LogCompletion, MissingFolderFails) {
    TestFolder folder;
    const FileResult result = LogCompletion(WorkFolder(folder / "missing"), "lost", DEC_5_2006);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().File, "log.txt");
    EXPECT_EQ(result.Error().Code, ENOENT);
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
} // namespace murvel
