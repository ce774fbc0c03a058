// A replacement in two steps, and the small file operations that settle a finish cut short.
#include "files/FileAccess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace murvel {
namespace {

using test::CountFilesStartingWith;
using test::MakeReadOnly;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

TEST(StageFolderFile, OldFileStaysUntilTheCommitAndABackupOnlyThen) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "old\r\n");
    const WorkFolder work(folder.Path());
    StagedFile staged;
    ASSERT_TRUE(StageFolderFile(work, "data.txt", "new\r\n", staged));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "old\r\n");
    EXPECT_FALSE(fs::exists(folder / "data.txt.bak"));
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 1) << "nothing staged";
    ASSERT_TRUE(CommitFolderFile(work, staged, true));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "new\r\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "old\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
    // Committed once: a second commit has nothing to put in place.
    EXPECT_FALSE(CommitFolderFile(work, staged, true));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "new\r\n");
}

TEST(StageFolderFile, DiscardLeavesNothingBehind) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "old\r\n");
    const WorkFolder work(folder.Path());
    StagedFile staged;
    ASSERT_TRUE(StageFolderFile(work, "data.txt", "new\r\n", staged));
    DiscardFolderFile(work, staged);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "old\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
    EXPECT_FALSE(CommitFolderFile(work, staged, false));
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "old\r\n");
}

TEST(StageFolderFile, RefusesAReadOnlyFileAsTheReplacementWould) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "old\r\n");
    MakeReadOnly(folder / "data.txt");
    const WorkFolder work(folder.Path());
    StagedFile staged;
    const FileResult result = StageFolderFile(work, "data.txt", "new\r\n", staged);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Write);
    EXPECT_EQ(result.Error().Code, test::ACCESS_DENIED);
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
    EXPECT_TRUE(staged.Temp.empty());
}

TEST(RemoveFolderFile, RemovesAndAMissingFileIsNoFailure) {
    TestFolder folder;
    WriteBytes(folder / "murvel.finish", "x");
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(RemoveFolderFile(work, "murvel.finish"));
    EXPECT_FALSE(fs::exists(folder / "murvel.finish"));
    EXPECT_TRUE(RemoveFolderFile(work, "murvel.finish"));
}

// CutFolderFile cuts only a file still of the size the caller saw.
struct CutCase {
    const char* Name;
    std::uint64_t From;
    std::uint64_t Size; // what the caller believes the size is
    std::string After;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.Name;
}

class CutFolderFileTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutFolderFileTest, CutsOnlyTheFileItWasToldOf) {
    TestFolder folder;
    WriteBytes(folder / "log.txt", "line\r\npart");
    const WorkFolder work(folder.Path());
    EXPECT_TRUE(CutFolderFile(work, "log.txt", GetParam().From, GetParam().Size));
    EXPECT_EQ(ReadBytes(folder / "log.txt"), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutFolderFileTest,
                         testing::Values(CutCase{"SizeAsSeen", 6, 10, "line\r\n"},
                                         // Grown since: another program wrote after it.
                                         CutCase{"GrownSince", 6, 8, "line\r\npart"},
                                         CutCase{"CutPastTheEnd", 12, 10, "line\r\npart"}),
                         [](const testing::TestParamInfo<CutCase>& info) {
                             return info.param.Name;
                         });

} // namespace
} // namespace murvel
