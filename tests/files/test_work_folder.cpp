// The folder's lock between instances: the other instance is a process of its own, as on a
// desktop, so that what is checked is what the instances see, whatever the lock is made of.
#include "files/WorkFolder.h"

#include "LockPeer.h"
#include "PeerProcess.h"
#include "TestFiles.h"
#include "files/FileAccess.h"
#include "files/FolderLock.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <future>
#include <memory>
#include <string>

namespace murvel {
namespace {

using test::ExpectLockBusy;
using test::OpenLockPeer;
using test::PATIENT;
using test::PeerProcess;
using test::PeerTakes;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;
using std::chrono::milliseconds;

#ifdef _WIN32
// The folder named differently: Windows' names ignore case.
fs::path AnotherNameFor(const fs::path& parent, const std::string& leaf) {
    std::string upper = leaf;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return parent / upper;
}
#else
// The folder named differently: through a symbolic link beside it.
fs::path AnotherNameFor(const fs::path& parent, const std::string& leaf) {
    fs::create_directory_symlink(leaf, parent / "link");
    return parent / "link";
}
#endif

TEST(WorkFolder, MissingFolderFailsToOpenAndToLock) {
    TestFolder folder;
    const WorkFolder work(folder / "missing");
    ASSERT_FALSE(work.OpenResult());
    EXPECT_EQ(work.OpenResult().Error().Code, test::NOT_FOUND);
    EXPECT_EQ(work.OpenResult().Error().Reason, test::SystemReason(test::NOT_FOUND));
    const FileResult lock = work.Lock(milliseconds(0));
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.Error().Action, FileAction::Lock);
    EXPECT_FALSE(work.Gone());
}

// Two handles of one program exclude each other too; the second one's calls run on a thread of
// their own, as a lock held by a thread may be taken again by that thread.
TEST(WorkFolder, SecondHandleCannotTakeTheLockWhileTheFirstHoldsIt) {
    TestFolder folder;
    const WorkFolder first(folder.Path());
    const WorkFolder second(folder.Path());
    ASSERT_TRUE(first.Lock());
    // Nested: the lock stays until the outer Unlock.
    ASSERT_TRUE(first.Lock(milliseconds(0)));
    first.Unlock();
    ExpectLockBusy(
        std::async(std::launch::async, [&] { return second.Lock(milliseconds(50)); }).get());
    first.Unlock();
    std::promise<void> held;
    std::promise<void> checked;
    auto holder = std::async(std::launch::async, [&] {
        const FolderLock lock(second);
        held.set_value();
        checked.get_future().wait();
        return static_cast<bool>(lock.Result());
    });
    held.get_future().wait();
    EXPECT_FALSE(first.Lock(milliseconds(0)));
    checked.set_value();
    EXPECT_TRUE(holder.get());
    EXPECT_TRUE(first.Lock(milliseconds(0)));
    first.Unlock();
}

TEST(WorkFolder, LockHeldHereKeepsAnotherInstanceOutUntilTheLastUnlock) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const auto peer = OpenLockPeer(folder.Path());
    EXPECT_EQ(peer->Ask("try"), "free");
    ASSERT_TRUE(work.Lock());
    // Nested: the lock stays until the outer Unlock.
    ASSERT_TRUE(work.Lock(milliseconds(0)));
    work.Unlock();
    EXPECT_EQ(peer->Ask("try"), "busy");
    work.Unlock();
    EXPECT_EQ(peer->Ask("try"), "free");
    {
        const FolderLock lock(work);
        EXPECT_TRUE(lock.Result());
        EXPECT_EQ(peer->Ask("try"), "busy");
    }
    EXPECT_EQ(peer->Ask("try"), "free");
}

TEST(WorkFolder, InstancesThatNameTheFolderDifferentlyShareOneLock) {
    TestFolder folder;
    fs::create_directory(folder / "tasks");
    const fs::path other = AnotherNameFor(folder.Path(), "tasks");
    ASSERT_NE(other, folder / "tasks");
    const WorkFolder work(folder / "tasks");
    PeerProcess peer(PeerProcess::BesideThisProgram("folder_lock_peer"));
    ASSERT_EQ(peer.Ask(other.u8string()), "open");
    ASSERT_TRUE(work.Lock());
    EXPECT_EQ(peer.Ask("try"), "busy");
    work.Unlock();
    EXPECT_EQ(peer.Ask("try"), "free");
}

// However long it waited, a Lock that ran out took nothing: the next one takes the lock itself.
class WorkFolderLockWait : public testing::TestWithParam<int> {};

TEST_P(WorkFolderLockWait, LockHeldByAnotherInstanceIsBusyHereUntilItsRelease) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const auto peer = OpenLockPeer(folder.Path());
    PeerTakes(*peer);
    ExpectLockBusy(work.Lock(milliseconds(GetParam())));
    ASSERT_EQ(peer->Ask("release"), "released");
    ASSERT_TRUE(work.Lock(milliseconds(0)));
    EXPECT_EQ(peer->Ask("try"), "busy");
    const WorkFolder other(folder.Path());
    ExpectLockBusy(other.Lock(milliseconds(0)));
    work.Unlock();
    EXPECT_TRUE(other.Lock(milliseconds(0)));
    other.Unlock();
}

INSTANTIATE_TEST_SUITE_P(Waits, WorkFolderLockWait, testing::Values(0, 50, 300),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

// Each way round, the one waiting has the lock only once the other lets it go: after the line
// the other wrote while holding it.
TEST(WorkFolder, LockWaitedForIsHadOnlyOnceTheOtherInstanceLetsItGo) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const auto peer = OpenLockPeer(folder.Path());
    PeerTakes(*peer);
    ExpectLockBusy(work.Lock(milliseconds(0)));
    // Both lines at once, so that the peer writes and lets go while this Lock waits.
    peer->Send("append order.txt peer");
    peer->Send("release");
    ASSERT_TRUE(work.Lock(PATIENT));
    EXPECT_EQ(ReadBytes(folder / "order.txt"), "peer\r\n");
    EXPECT_TRUE(AppendFolderFile(work, "order.txt", "here\r\n"));
    EXPECT_EQ(peer->Read(), "appended");
    EXPECT_EQ(peer->Read(), "released");

    peer->Send("take 60000");
    peer->Send("append order.txt peer again");
    ASSERT_EQ(peer->Read(), "waiting");
    EXPECT_TRUE(AppendFolderFile(work, "order.txt", "here again\r\n"));
    work.Unlock();
    EXPECT_EQ(peer->Read(), "held");
    EXPECT_EQ(peer->Read(), "appended");
    EXPECT_EQ(ReadBytes(folder / "order.txt"), "peer\r\nhere\r\nhere again\r\npeer again\r\n");
    ExpectLockBusy(work.Lock(milliseconds(0)));
    ASSERT_EQ(peer->Ask("release"), "released");
    EXPECT_TRUE(work.Lock(milliseconds(0)));
    work.Unlock();
}

TEST(WorkFolder, InstancesCountingUnderTheLockLoseNoCount) {
    TestFolder folder;
    const auto first = OpenLockPeer(folder.Path());
    const auto second = OpenLockPeer(folder.Path());
    // Sent before either answer is read, so that the two count at once.
    first->Send("count 150");
    second->Send("count 150");
    EXPECT_EQ(first->Read(), "counted");
    EXPECT_EQ(second->Read(), "counted");
    EXPECT_EQ(ReadBytes(folder / "count.txt"), "300\r\n");
}

TEST(WorkFolder, InstanceKilledHoldingTheLockLeavesItFree) {
    TestFolder folder;
    const WorkFolder work(folder.Path());
    const auto peer = OpenLockPeer(folder.Path());
    PeerTakes(*peer);
    ExpectLockBusy(work.Lock(milliseconds(0)));
    peer->Kill();
    // The bounded wait of the real commands is enough: the lock went with the process.
    EXPECT_TRUE(work.Lock());
    work.Unlock();
}

// A start that meets another instance's finish while that instance holds the lock (as it does
// all through its finish) shows the list and leaves the record to the next command: no failure.
TEST(WorkFolder, StartMeetingAFinishUnderAnotherInstancesLockShowsTheListAndSettlesLater) {
    TestFolder folder;
    constexpr std::time_t when = 1700000000;
    const std::string line = CompletionLine("a", when);
    WriteBytes(folder / "log.txt", line);
    WriteBytes(folder / "data.txt", "a\r\nb\r\n");
    FinishRecord record;
    record.LineSize = line.size();
    record.ListExisted = true;
    record.ListFingerprint = TaskListFingerprint("a\r\nb\r\n");
    record.List = "b\r\n";
    WriteBytes(folder / "murvel.finish", record.Bytes());
    const auto holder = OpenLockPeer(folder.Path());
    PeerTakes(*holder);

    QueueSession session(folder.Path(), [] { return when; });
    EXPECT_TRUE(session.Start());
    EXPECT_TRUE(session.Failures().empty());
    EXPECT_EQ(session.ComputeView().Count, 2);
    EXPECT_TRUE(fs::exists(folder / "murvel.finish"));

    ASSERT_EQ(holder->Ask("release"), "released");
    ASSERT_TRUE(session.Sync().Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "b\r\n");
    EXPECT_EQ(ReadBytes(folder / "log.txt"), line);
    EXPECT_FALSE(fs::exists(folder / "murvel.finish"));
}

TEST(WorkFolder, CommandsOfASecondInstanceWaitThenFailAndWriteNothing) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession other(folder.Path());
    ASSERT_TRUE(other.Start());
    const auto holder = OpenLockPeer(folder.Path());
    PeerTakes(*holder);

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
    ASSERT_EQ(holder->Ask("release"), "released");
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
    const auto holder = OpenLockPeer(folder.Path());
    PeerTakes(*holder);
    ASSERT_FALSE(other.Del("a").Result);
    ASSERT_EQ(other.Failures().size(), 1u);
    ASSERT_EQ(holder->Ask("release"), "released");
    // Nothing waits to be saved: the lock had is what clears its failure.
    EXPECT_TRUE(other.Sync().Result);
    EXPECT_TRUE(other.Failures().empty());
    EXPECT_FALSE(other.NeedsSync());
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

} // namespace
} // namespace murvel
