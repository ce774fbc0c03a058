#include "files/FileAccess.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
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

void ExpectFailure(const FileResult& result, FileAction action, const std::string& file,
                   FileFault fault, int code = 0) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, action);
    EXPECT_EQ(result.Error().File, file);
    EXPECT_EQ(result.Error().Fault, fault);
    EXPECT_EQ(result.Error().Code, code);
    EXPECT_EQ(result.Error().Reason.empty(), fault != FileFault::System);
}

TEST(ReadFolderFile, ReadsEveryByte) {
    TestFolder folder;
    const std::string bytes = std::string("a\r\nb\0c\x1A"
                                          "d",
                                          8) +
                              std::string(200'000, 'z');
    WriteBytes(folder / "f", bytes);
    const WorkFolder work(folder.Path());
    const FileRead read = ReadFolderFile(work, "f");
    EXPECT_TRUE(read.Result);
    EXPECT_FALSE(read.Missing);
    EXPECT_EQ(read.Bytes, bytes);
    EXPECT_EQ(read.Identity.Size, bytes.size());
}

TEST(ReadFolderFile, OnlyAMissingFileReadsAsEmpty) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const FileRead missing = ReadFolderFile(work, "missing");
    EXPECT_TRUE(missing.Result);
    EXPECT_TRUE(missing.Missing);
    EXPECT_TRUE(missing.Bytes.empty());

    // A folder where a file should be is no empty file.
    fs::create_directory(folder / "sub");
    const FileRead sub = ReadFolderFile(work, "sub");
    EXPECT_FALSE(sub.Missing);
    ExpectFailure(sub.Result, FileAction::Read, "sub", FileFault::NotRegular);
}

TEST(ReadFolderFile, FolderThatCannotBeOpenedFailsEveryRead) {
    TestFolder folder;
    const WorkFolder work(folder / "missing");
    ASSERT_FALSE(work.OpenResult());
    const FileRead read = ReadFolderFile(work, "data.txt");
    EXPECT_FALSE(read.Missing);
    ExpectFailure(read.Result, FileAction::Read, "data.txt", FileFault::System, ENOENT);
}

TEST(ReplaceFolderFile, CreatesAMissingFile) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(ReplaceFolderFile(work, "new.txt", "content\r\n"));
    EXPECT_EQ(ReadBytes(folder / "new.txt"), "content\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".new.txt"), 0);
}

TEST(ReplaceFolderFile, ReplacesContentAndKeepsPermissionBits) {
    MURVEL_POSIX_ONLY("Windows keeps no permission bits but the read-only attribute");
    TestFolder folder;
    const fs::path path = folder / "data.txt";
    WriteBytes(path, "old content that is longer");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

#ifndef _WIN32
TEST(ReplaceFolderFile, NewFileTakesItsModeFromTheUmask) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const mode_t old = ::umask(027);
    const FileResult result = ReplaceFolderFile(work, "new.txt", "x");
    ::umask(old);
    ASSERT_TRUE(result);
    EXPECT_EQ(fs::status(folder / "new.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

TEST(ReplaceFolderFile, WritesEmptyFile) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "something");
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", ""));
    EXPECT_EQ(fs::file_size(folder / "data.txt"), 0u);
}

TEST(ReplaceFolderFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    MURVEL_POSIX_ONLY("symbolic links need a privilege on Windows");
    TestFolder folder;
    fs::create_directory(folder / "elsewhere");
    WriteBytes(folder / "elsewhere" / "real.txt", "old");
    fs::create_symlink(folder / "elsewhere" / "real.txt", folder / "abs.txt");
    fs::create_symlink("elsewhere/real.txt", folder / "rel.txt");
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(ReplaceFolderFile(work, "abs.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "abs.txt"));
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "real.txt"), "new");
    ASSERT_TRUE(ReplaceFolderFile(work, "rel.txt", "newer"));
    EXPECT_TRUE(fs::is_symlink(folder / "rel.txt"));
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "real.txt"), "newer");
    // The temporary file went where the target is, and was renamed away.
    EXPECT_EQ(CountFilesStartingWith(folder / "elsewhere", ".real.txt"), 0);
}

TEST(ReplaceFolderFile, RefusesReadOnlyTargetAndKeepsIt) {
    TestFolder folder;
    const fs::path path = folder / "data.txt";
    WriteBytes(path, "old\r\n");
    MakeReadOnly(path);
    const WorkFolder work(folder.Path());
    const FileResult result = ReplaceFolderFile(work, "data.txt", "new\r\n", true);
    ExpectFailure(result, FileAction::Write, "data.txt", FileFault::System, test::ACCESS_DENIED);
    EXPECT_EQ(result.Error().Reason, test::SystemReason(test::ACCESS_DENIED));
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
    EXPECT_FALSE(fs::exists(folder / "data.txt.bak"));
}

TEST(ReplaceFolderFile, FailsInMissingFolder) {
    TestFolder folder;
    const WorkFolder work(folder / "no such folder");
    ExpectFailure(ReplaceFolderFile(work, "data.txt", "new"), FileAction::Write, "data.txt",
                  FileFault::System, ENOENT);
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

TEST(ReplaceFolderFile, FolderInTheTargetsPlaceIsRefusedAndNothingIsLeft) {
    TestFolder folder;
    const fs::path path = folder / "data.txt";
    fs::create_directory(path);
    WriteBytes(path / "inside", "keep");
    const WorkFolder work(folder.Path());
    ExpectFailure(ReplaceFolderFile(work, "data.txt", "new", true), FileAction::Write, "data.txt",
                  FileFault::NotRegular);
    EXPECT_EQ(ReadBytes(path / "inside"), "keep");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

TEST(ReplaceFolderFile, FailsInReadOnlyFolderForNonRoot) {
    MURVEL_POSIX_ONLY("a read-only folder attribute stops no writes on Windows");
    if (test::RunningAsRoot()) {
        GTEST_SKIP() << "root writes into a read-only folder all the same";
    }
    TestFolder folder;
    const fs::path sub = folder / "sub";
    fs::create_directory(sub);
    WriteBytes(sub / "data.txt", "old");
    MakeReadOnly(sub);
    const WorkFolder work(sub);
    ExpectFailure(ReplaceFolderFile(work, "data.txt", "new"), FileAction::Write, "data.txt",
                  FileFault::System, test::ACCESS_DENIED);
    EXPECT_EQ(ReadBytes(sub / "data.txt"), "old");
}

TEST(ReplaceFolderFile, BackupHoldsThePreviousContent) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    // A first save of a missing file has nothing to keep.
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "one\r\n", true));
    EXPECT_FALSE(fs::exists(folder / "data.txt.bak"));
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "two\r\n", true));
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "one\r\n");
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "three\r\n", true));
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "two\r\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "three\r\n");
    // Without a backup asked for, the last one stays as it was.
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "four\r\n"));
    EXPECT_EQ(ReadBytes(folder / "data.txt.bak"), "two\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

TEST(ReplaceFolderFile, BackupOfTheFileALinkNamesLiesBesideIt) {
    MURVEL_POSIX_ONLY("symbolic links need a privilege on Windows");
    TestFolder folder;
    fs::create_directory(folder / "synced");
    WriteBytes(folder / "synced" / "list.txt", "old\r\n");
    fs::create_symlink(folder / "synced" / "list.txt", folder / "data.txt");
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "new\r\n", true));
    EXPECT_EQ(ReadBytes(folder / "synced" / "list.txt.bak"), "old\r\n");
    EXPECT_EQ(ReadBytes(folder / "synced" / "list.txt"), "new\r\n");
    EXPECT_TRUE(fs::is_symlink(folder / "data.txt"));
}

TEST(AppendFolderFile, CreatesAndAppends) {
    TestFolder folder;
    const fs::path path = folder / "log.txt";
    const WorkFolder work(folder.Path());
    ASSERT_TRUE(AppendFolderFile(work, "log.txt", ""));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    ASSERT_TRUE(AppendFolderFile(work, "log.txt", "one\r\n"));
    ASSERT_TRUE(AppendFolderFile(work, "log.txt", "two\r\n"));
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
}

TEST(AppendFolderFile, RefusesReadOnlyFile) {
    TestFolder folder;
    const fs::path path = folder / "log.txt";
    WriteBytes(path, "earlier\r\n");
    MakeReadOnly(path);
    const WorkFolder work(folder.Path());
    ExpectFailure(AppendFolderFile(work, "log.txt", "later\r\n"), FileAction::Append, "log.txt",
                  FileFault::System, test::ACCESS_DENIED);
    EXPECT_EQ(ReadBytes(path), "earlier\r\n");
}

TEST(AppendFolderFile, FailsInMissingFolder) {
    TestFolder folder;
    const WorkFolder work(folder / "gone");
    ExpectFailure(AppendFolderFile(work, "log.txt", "line\r\n"), FileAction::Append, "log.txt",
                  FileFault::System, ENOENT);
    EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST(IdentifyFolderFile, ChangesWithEveryReplace) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    EXPECT_FALSE(IdentifyFolderFile(work, "data.txt"));
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "a"));
    const std::optional<FileIdentity> first = IdentifyFolderFile(work, "data.txt");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, IdentifyFolderFile(work, "data.txt"));
    ASSERT_TRUE(ReplaceFolderFile(work, "data.txt", "a"));
    EXPECT_NE(first, IdentifyFolderFile(work, "data.txt"));
}

} // namespace
} // namespace murvel
