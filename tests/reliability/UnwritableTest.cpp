// Files the user may not read or write, and a disk mounted read-only, met by the real commands:
// a list that cannot be read is never rewritten, a task whose log line cannot be written stays
// current, and data.txt is left as it was. As root the commands run as an unprivileged user,
// for whom the permission bits count.
#include "ChildProcess.h"
#include "TestFolder.h"
#include "TmpfsMount.h"
#include "files/FailureText.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;
const std::string FIVE = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";

std::string Told(const FileResult& result) {
    return result ? "success" : FailureLine(result.Error(), "folder");
}

bool Fails(const FileResult& result, std::string_view file, FileAction action, int code) {
    return !result && result.Error().File == file && result.Error().Action == action &&
           result.Error().Code == code;
}

// The identity of a file by its status, as the child sees it.
std::string StatusOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return "missing";
    }
    return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
           std::to_string(st.st_uid) + " " + std::to_string(st.st_mode);
}

std::optional<uid_t> Unprivileged() {
    return IsRoot() ? std::optional<uid_t>(NOBODY) : std::nullopt;
}

// A folder the unprivileged user owns, holding data.txt with five tasks.
class UnwritableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(Dir_.Path().c_str(), 0755), 0);
        Folder_ = Dir_.Path() / "work";
        fs::create_directory(Folder_);
        Dir_.Write("work/data.txt", FIVE);
    }

    // Gives the folder and its files to the user the commands run as; keep names root's.
    void GiveAway(std::initializer_list<std::string> keep = {}) {
        if (!IsRoot()) {
            return;
        }
        for (const auto& entry : fs::directory_iterator(Folder_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
                ASSERT_EQ(::lchown(entry.path().c_str(), NOBODY, NOBODY), 0);
            }
        }
        ASSERT_EQ(::chown(Folder_.c_str(), NOBODY, NOBODY), 0);
    }

    test::TestFolder Dir_;
    fs::path Folder_;
};

TEST_F(UnwritableTest, UnreadableListIsNeverRewrittenUntilItCanBeRead) {
    ASSERT_EQ(::chmod((Folder_ / "data.txt").c_str(), 0200), 0);
    GiveAway();
    const fs::path folder = Folder_;
    const std::string said = RunInChild(
        [&] {
            Findings found;
            const std::string before = StatusOf(folder / "data.txt");
            QueueSession session(folder, [] { return SOME_TIME; });
            const FileResult started = session.Start();
            found.Expect(Fails(started, TASK_LIST_FILE, FileAction::Read, EACCES),
                         "Start: " + Told(started));
            const CommandOutcome added = session.Add("new");
            found.Expect(Fails(added.Result, TASK_LIST_FILE, FileAction::Read, EACCES),
                         "Add: " + Told(added.Result));
            found.Expect(session.UnsavedTasks() == std::vector<std::string>{"new"},
                         "the added task is not kept in memory");
            const CommandOutcome done = session.Del(session.ComputeView().CurrentText);
            found.Expect(!done.Result, "Del went through on a list it cannot read");
            found.Expect(!session.Sync().Result, "Sync went through on a list it cannot read");
            found.Expect(StatusOf(folder / "data.txt") == before, "data.txt was rewritten");
            found.Expect(!fs::exists(folder / "log.txt"), "a task was logged");
            found.Expect(!session.Failures().empty(), "the failure does not stand");

            // Readable again: the list is read and the waiting task added to it.
            ::chmod((folder / "data.txt").c_str(), 0600);
            const CommandOutcome synced = session.Sync();
            found.Expect(static_cast<bool>(synced.Result), "Sync: " + Told(synced.Result));
            found.Expect(session.Failures().empty(), "a failure still stands");
            return found.Text();
        },
        20, Unprivileged());
    EXPECT_EQ(said, "");
    EXPECT_EQ(Dir_.Read("work/data.txt"), FIVE + "new\r\n");
}

TEST_F(UnwritableTest, ListTheUserMayNotWriteIsNotReplacedByRenaming) {
    // The folder is the user's, so a rename would go through and take the file from its owner.
    if (!IsRoot()) {
        GTEST_SKIP() << "needs a file of another user";
    }
    GiveAway({"data.txt"});
    const fs::path folder = Folder_;
    const std::string said = RunInChild(
        [&] {
            Findings found;
            QueueSession session(folder, [] { return SOME_TIME; });
            found.Expect(static_cast<bool>(session.Start()), "the list cannot be read");
            const CommandOutcome added = session.Add("new");
            found.Expect(Fails(added.Result, TASK_LIST_FILE, FileAction::Write, EACCES),
                         "Add: " + Told(added.Result));
            found.Expect(session.HasUnsaved(), "the added task is not kept in memory");
            return found.Text();
        },
        20, NOBODY);
    EXPECT_EQ(said, "");
    EXPECT_EQ(Dir_.Read("work/data.txt"), FIVE);
    struct stat st {};
    ASSERT_EQ(::stat((Folder_ / "data.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

TEST_F(UnwritableTest, FinishInAReadOnlyFolderIsNeverLoggedHoweverOftenItIsTried) {
    Dir_.Write("work/log.txt", "");
    GiveAway();
    ASSERT_EQ(::chmod(Folder_.c_str(), 0555), 0);
    const fs::path folder = Folder_;
    const std::string said = RunInChild(
        [&] {
            Findings found;
            QueueSession session(folder, [] { return SOME_TIME; });
            found.Expect(static_cast<bool>(session.Start()), "the list cannot be read");
            const std::string shown = session.ComputeView().CurrentText;
            for (int attempt = 0; attempt < 5; ++attempt) {
                const CommandOutcome done = session.Del(shown);
                found.Expect(Fails(done.Result, TASK_LIST_FILE, FileAction::Write, EACCES),
                             "Del: " + Told(done.Result));
            }
            found.Expect(session.ComputeView().CurrentText == shown,
                         "the task is no longer current");
            found.Expect(!session.HasUnsaved(), "a finish is waiting to be saved");
            return found.Text();
        },
        20, Unprivileged());
    EXPECT_EQ(said, "");
    ASSERT_EQ(::chmod(Folder_.c_str(), 0755), 0);
    EXPECT_EQ(Dir_.Read("work/data.txt"), FIVE);
    EXPECT_EQ(Dir_.Read("work/log.txt"), "") << "a finish that failed was logged";
    EXPECT_FALSE(fs::exists(Folder_ / FINISH_RECORD_FILE));
}

TEST_F(UnwritableTest, LogTheUserMayNotWriteKeepsTheTaskCurrent) {
    // Mode 0644 of root's: writable by its owner only, so the system itself refuses.
    Dir_.Write("work/log.txt", "2023/11/14 22:13:20 *** earlier\r\n");
    GiveAway(IsRoot() ? std::initializer_list<std::string>{"log.txt"}
                      : std::initializer_list<std::string>{});
    if (!IsRoot()) {
        ASSERT_EQ(::chmod((Folder_ / "log.txt").c_str(), 0444), 0);
    }
    const fs::path folder = Folder_;
    const std::string said = RunInChild(
        [&] {
            Findings found;
            const std::string before = StatusOf(folder / "data.txt");
            QueueSession session(folder, [] { return SOME_TIME; });
            found.Expect(static_cast<bool>(session.Start()), "the list cannot be read");
            const std::string shown = session.ComputeView().CurrentText;
            const CommandOutcome done = session.Del(shown);
            found.Expect(Fails(done.Result, COMPLETION_LOG_FILE, FileAction::Append, EACCES),
                         "Del: " + Told(done.Result));
            found.Expect(session.ComputeView().CurrentText == shown,
                         "the task is no longer current");
            found.Expect(StatusOf(folder / "data.txt") == before, "data.txt was rewritten");
            found.Expect(!session.HasUnsaved(), "a finish is waiting to be saved");
            return found.Text();
        },
        20, Unprivileged());
    EXPECT_EQ(said, "");
    EXPECT_EQ(Dir_.Read("work/data.txt"), FIVE);
    EXPECT_EQ(Dir_.Read("work/log.txt"), "2023/11/14 22:13:20 *** earlier\r\n");
}

TEST(ReadOnlyDiskTest, DelKeepsTheTaskCurrentAndAddKeepsItInMemory) {
    const test::TestFolder dir;
    const fs::path disk = dir.Path() / "disk";
    TmpfsMount mount(disk, 1 << 20);
    if (!mount.Mounted()) {
        GTEST_SKIP() << mount.Error();
    }
    dir.Write("disk/data.txt", FIVE);
    dir.Write("disk/log.txt", "");
    QueueSession session(disk, [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(mount.MakeReadOnly()) << mount.Error();

    const std::string shown = session.ComputeView().CurrentText;
    const CommandOutcome done = session.Del(shown);
    EXPECT_TRUE(Fails(done.Result, TASK_LIST_FILE, FileAction::Write, EROFS)) << Told(done.Result);
    EXPECT_EQ(session.ComputeView().CurrentText, shown);
    EXPECT_FALSE(session.HasUnsaved());
    const CommandOutcome added = session.Add("new");
    EXPECT_TRUE(Fails(added.Result, TASK_LIST_FILE, FileAction::Write, EROFS))
        << Told(added.Result);
    EXPECT_EQ(session.UnsavedTasks(), std::vector<std::string>{"new"});
    EXPECT_EQ(dir.Read("disk/data.txt"), FIVE);
    EXPECT_EQ(dir.Read("disk/log.txt"), "");
}

} // namespace
} // namespace murvel
