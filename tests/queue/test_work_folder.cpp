#include "queue/WorkFolder.h"

#include "TestFiles.h"
#include "queue/FileAccess.h"
#include "queue/FolderLock.h"
#include "queue/QueueSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST(WorkFolder, MissingFolderFailsToOpenAndToLock) {
    TestFolder folder;
    const WorkFolder work(folder / "missing");
    ASSERT_FALSE(work.OpenResult());
    EXPECT_EQ(work.OpenResult().Error().Code, ENOENT);
    const FileResult lock = work.Lock(milliseconds(0));
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.Error().Action, FileAction::Lock);
    EXPECT_FALSE(work.Gone());
}

TEST(WorkFolder, SecondHandleCannotTakeTheLockWhileTheFirstHoldsIt) {
    TestFolder folder;
    const WorkFolder first(folder.Path());
    const WorkFolder second(folder.Path());
    ASSERT_TRUE(first.Lock());
    // Nested: the lock stays until the outer Unlock.
    ASSERT_TRUE(first.Lock(milliseconds(0)));
    first.Unlock();
    const FileResult busy = second.Lock(milliseconds(50));
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.Error().Fault, FileFault::LockBusy);
    EXPECT_EQ(busy.Error().Action, FileAction::Lock);
    first.Unlock();
    {
        const FolderLock lock(second);
        EXPECT_TRUE(lock.Result());
        EXPECT_FALSE(first.Lock(milliseconds(0)));
    }
    EXPECT_TRUE(first.Lock(milliseconds(0)));
    first.Unlock();
}

TEST(WorkFolder, CommandsOfASecondInstanceWaitThenFailAndWriteNothing) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession other(folder.Path());
    ASSERT_TRUE(other.Start());
    const WorkFolder holder(folder.Path());
    ASSERT_TRUE(holder.Lock());

    // The bounded wait of the real commands, then the failure.
    const CommandOutcome added = other.Add("b");
    ASSERT_FALSE(added.Result);
    EXPECT_EQ(added.Result.Error().Fault, FileFault::LockBusy);
    EXPECT_EQ(added.Result.Error().File, "data.txt");
    EXPECT_EQ(other.UnsavedTasks(), std::vector<std::string>{"b"});
    const CommandOutcome done = other.Del("a");
    ASSERT_FALSE(done.Result);
    EXPECT_EQ(done.Result.Error().Fault, FileFault::LockBusy);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
    EXPECT_FALSE(fs::exists(folder / "log.txt"));
    EXPECT_FALSE(fs::exists(folder / "data.txt.bak"));

    // Once the lock is free, the next command saves what waited and the failure goes.
    holder.Unlock();
    EXPECT_TRUE(other.NeedsSync());
    ASSERT_TRUE(other.Sync().Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\n");
    EXPECT_FALSE(other.HasUnsaved());
    EXPECT_TRUE(other.Failures().empty());
}

TEST(WorkFolder, LockFailureGoesWithTheNextCommandThatGetsTheLock) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession other(folder.Path());
    ASSERT_TRUE(other.Start());
    other.ComputeView();
    const WorkFolder holder(folder.Path());
    ASSERT_TRUE(holder.Lock());
    ASSERT_FALSE(other.Del("a").Result);
    ASSERT_EQ(other.Failures().size(), 1u);
    holder.Unlock();
    // Nothing waits to be saved: the lock had is what clears its failure.
    EXPECT_TRUE(other.Sync().Result);
    EXPECT_TRUE(other.Failures().empty());
    EXPECT_FALSE(other.NeedsSync());
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

} // namespace
} // namespace murvel
