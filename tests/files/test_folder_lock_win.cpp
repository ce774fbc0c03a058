// The folder's lock on Windows is a lock on a hidden file in the folder: that file made hidden
// and reused, a read-only one, a folder in its place, none in a new folder where the renamed one
// was, and a folder the user may only read still loads and orders its readers. The lock between
// instances is tested on both platforms in test_work_folder.cpp.
#include "files/FileAccess.h"
#include "files/WorkFolder.h"
#include "session/QueueSession.h"

#include "LockPeer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace murvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::ExpectLockBusy;
using test::OpenLockPeer;
using test::PeerTakes;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

TEST(LockFileWin, MadeHiddenByTheFirstWriteAndLeftInTheFolder) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    const fs::path lock = folder / LOCK_FILE;
    EXPECT_FALSE(fs::exists(lock)) << "loading writes nothing";
    ASSERT_TRUE(session.Add("b").Result);
    const DWORD attributes = GetFileAttributesW(lock.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(fs::file_size(lock), 0u);
    // Reused by the next command, which is not held out by the one before.
    ASSERT_TRUE(session.Add("c").Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(fs::exists(lock));
}

TEST(LockFileWin, ReadOnlyLockFileStillOrders) {
    TestFolder folder;
    const fs::path lock = folder / LOCK_FILE;
    WriteBytes(lock, "");
    ASSERT_TRUE(SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_READONLY));
    const WorkFolder first(folder.Path());
    const WorkFolder second(folder.Path());
    ASSERT_TRUE(first.Lock(milliseconds(0)));
    ExpectLockBusy(second.Lock(milliseconds(0)));
    first.Unlock();
    EXPECT_TRUE(second.Lock(milliseconds(0)));
    second.Unlock();
    SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(LockFileWin, FolderInItsPlaceFailsTheCommandWithTheSystemsReason) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    fs::create_directory(folder / LOCK_FILE);
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    const CommandOutcome added = session.Add("b");
    ASSERT_FALSE(added.Result);
    const FileError& error = added.Result.Error();
    EXPECT_EQ(error.Action, FileAction::Lock);
    EXPECT_EQ(error.File, "data.txt");
    EXPECT_EQ(error.Fault, FileFault::System);
    EXPECT_EQ(error.Code, test::ACCESS_DENIED);
    EXPECT_EQ(error.Reason, test::SystemReason(test::ACCESS_DENIED));
    EXPECT_EQ(session.UnsavedTasks(), std::vector<std::string>{"b"});
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

// Windows keeps up with the rename and the command works in the folder under its new name;
// Wine still reports the old path, and the folder counts as gone. The new folder at the old
// path gets nothing either way, the lock file included.
TEST(LockFileWin, NoneInANewFolderMadeWhereTheRenamedOneWas) {
    TestFolder folder;
    const fs::path sub = folder / "work";
    const fs::path moved = folder / "moved";
    fs::create_directory(sub);
    WriteBytes(sub / "data.txt", "a\r\n");
    QueueSession session(sub);
    ASSERT_TRUE(session.Start());
    fs::rename(sub, moved);
    fs::create_directory(sub);
    const CommandOutcome added = session.Add("b");
    EXPECT_TRUE(fs::is_empty(sub)) << "nothing may be written into the new folder";
    if (added.Result) {
        EXPECT_EQ(ReadBytes(moved / "data.txt"), "a\r\nb\r\n");
        EXPECT_TRUE(fs::exists(moved / LOCK_FILE));
    } else {
        EXPECT_EQ(added.Result.Error().Fault, FileFault::FolderGone);
        EXPECT_EQ(ReadBytes(moved / "data.txt"), "a\r\n");
    }
}

// A folder on a disk mounted read-only, made by read_only_folder_win.sh: "bare" holds
// data.txt, "locked" also a lock file made before the disk became read-only.
fs::path ReadOnlyFolder(const char* name) {
    const char* root = std::getenv("MURVEL_READ_ONLY_FOLDER");
    return root == nullptr ? fs::path() : fs::path(root) / name;
}

TEST(ReadOnlyFolderWin, LoadsAndRefusesTheRewriteWithTheSystemsReason) {
    const fs::path path = ReadOnlyFolder("bare");
    if (path.empty()) {
        GTEST_SKIP() << "run by read_only_folder_win.sh";
    }
    QueueSession session(path);
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Queue().SlotText(0), "one");
    EXPECT_EQ(session.Queue().SlotText(1), "two");
    // Reading under the lock as well: nothing changed, nothing to save.
    EXPECT_TRUE(session.Sync().Result);
    const CommandOutcome added = session.Add("three");
    ASSERT_FALSE(added.Result);
    const FileError& error = added.Result.Error();
    EXPECT_EQ(error.Action, FileAction::Write);
    EXPECT_EQ(error.File, "data.txt");
    EXPECT_EQ(error.Fault, FileFault::System);
    EXPECT_NE(error.Code, 0);
    EXPECT_EQ(error.Reason, test::SystemReason(error.Code));
    EXPECT_EQ(session.UnsavedTasks(), std::vector<std::string>{"three"});
    EXPECT_EQ(ReadBytes(path / "data.txt"), "one\r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(path / LOCK_FILE));
}

TEST(ReadOnlyFolderWin, LockFileMadeByAWriterStillOrdersTheReaders) {
    const fs::path path = ReadOnlyFolder("locked");
    if (path.empty()) {
        GTEST_SKIP() << "run by read_only_folder_win.sh";
    }
    const auto holder = OpenLockPeer(path);
    PeerTakes(*holder);
    const WorkFolder work(path);
    ExpectLockBusy(work.Lock(milliseconds(0)));
    holder->Kill();
    EXPECT_TRUE(work.Lock());
    work.Unlock();
}

} // namespace
} // namespace murvel
