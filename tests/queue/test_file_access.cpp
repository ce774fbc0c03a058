#include "queue/FileAccess.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace murvel {
namespace {

using test::CountFilesStartingWith;
using test::MakeReadOnly;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;

std::string CannotWrite(const fs::path& path, const std::string& reason) {
    return "murvel: cannot write " + path.string() + ": " + reason + "\n";
}

TEST(ReadWholeFile, ReadsEveryByte) {
    TestFolder folder;
    const std::string bytes = std::string("a\r\nb\0c\x1A"
                                          "d",
                                          8) +
                              std::string(200'000, 'z');
    WriteBytes(folder / "f", bytes);
    EXPECT_EQ(ReadWholeFile(folder / "f"), bytes);
}

TEST(ReadWholeFile, MissingFileOrFolderGivesNothing) {
    TestFolder folder;
    EXPECT_EQ(ReadWholeFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder.Path()), std::nullopt);
}

TEST(ReadFileForRewrite, MissingFileIsEmptyAndSilent) {
    TestFolder folder;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadFileForRewrite(folder / "missing"), std::string());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ReadFileForRewrite, UnreadableFileIsReported) {
    TestFolder folder;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadFileForRewrite(folder.Path()), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot read " + folder.Path().string() + ": Is a directory\n");
}

TEST(ReplaceFileAtomically, CreatesAMissingFile) {
    TestFolder folder;
    ASSERT_TRUE(ReplaceFileAtomically(folder / "new.txt", "content\r\n"));
    EXPECT_EQ(ReadBytes(folder / "new.txt"), "content\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".new.txt"), 0);
}

TEST(ReplaceFileAtomically, ReplacesContentAndKeepsPermissionBits) {
    TestFolder folder;
    const fs::path path = folder / "data.txt";
    WriteBytes(path, "old content that is longer");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

#ifndef _WIN32
TEST(ReplaceFileAtomically, NewFileTakesItsModeFromTheUmask) {
    TestFolder folder;
    const mode_t old = ::umask(027);
    const bool ok = ReplaceFileAtomically(folder / "new.txt", "x");
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fs::status(folder / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

TEST(ReplaceFileAtomically, WritesEmptyFile) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "something");
    ASSERT_TRUE(ReplaceFileAtomically(folder / "data.txt", ""));
    EXPECT_EQ(fs::file_size(folder / "data.txt"), 0u);
}

TEST(ReplaceFileAtomically, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    TestFolder folder;
    WriteBytes(folder / "real.txt", "old");
    fs::create_symlink(folder / "real.txt", folder / "link.txt");
    ASSERT_TRUE(ReplaceFileAtomically(folder / "link.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ReadBytes(folder / "real.txt"), "new");
}

TEST(ReplaceFileAtomically, RefusesReadOnlyTargetAndKeepsIt) {
    TestFolder folder;
    const fs::path path = folder / "data.txt";
    WriteBytes(path, "old\r\n");
    MakeReadOnly(path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReplaceFileAtomically(path, "new\r\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), CannotWrite(path, "Permission denied"));
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

TEST(ReplaceFileAtomically, FailsInMissingFolder) {
    TestFolder folder;
    const fs::path path = folder / "no such folder" / "data.txt";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReplaceFileAtomically(path, "new"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              CannotWrite(path, "No such file or directory"));
    EXPECT_FALSE(fs::exists(path));
}

TEST(ReplaceFileAtomically, FailedRenameRemovesTheTemporaryFile) {
    TestFolder folder;
    // A folder in the target's place cannot be renamed over: the failure comes after the
    // temporary file has been written.
    const fs::path path = folder / "data.txt";
    fs::create_directory(path);
    WriteBytes(path / "inside", "keep");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReplaceFileAtomically(path, "new"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("murvel: cannot write " + path.string() + ": ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(ReadBytes(path / "inside"), "keep");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

TEST(ReplaceFileAtomically, FailsInReadOnlyFolderForNonRoot) {
    if (test::RunningAsRoot()) {
        GTEST_SKIP() << "root writes into a read-only folder all the same";
    }
    TestFolder folder;
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    WriteBytes(sub / "data.txt", "old");
    MakeReadOnly(sub);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReplaceFileAtomically(sub / "data.txt", "new"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              CannotWrite(sub / "data.txt", "Permission denied"));
    EXPECT_EQ(ReadBytes(sub / "data.txt"), "old");
}

TEST(AppendToFile, CreatesAndAppends) {
    TestFolder folder;
    const fs::path path = folder / "log.txt";
    ASSERT_TRUE(AppendToFile(path, ""));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    ASSERT_TRUE(AppendToFile(path, "one\r\n"));
    ASSERT_TRUE(AppendToFile(path, "two\r\n"));
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(AppendToFile, RefusesReadOnlyFile) {
    TestFolder folder;
    const fs::path path = folder / "log.txt";
    WriteBytes(path, "earlier\r\n");
    MakeReadOnly(path);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppendToFile(path, "later\r\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), CannotWrite(path, "Permission denied"));
    EXPECT_EQ(ReadBytes(path), "earlier\r\n");
}

TEST(AppendToFile, FailsInMissingFolder) {
    TestFolder folder;
    const fs::path path = folder / "gone" / "log.txt";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppendToFile(path, "line\r\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              CannotWrite(path, "No such file or directory"));
}

} // namespace
} // namespace murvel
