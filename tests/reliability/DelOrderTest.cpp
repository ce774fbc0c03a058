// Del writes the completion log first and the task list second, so a failure between the two
// leaves the finished task in both files: logged twice at worst, never lost.
#include "Contents.h"
#include "TestFolder.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;
constexpr std::size_t TASK_BYTES = 100;

class DelOrderTest : public testing::Test {
protected:
    void SetUp() override {
        Queue_ = QueueOf("task", 3, TASK_BYTES);
        ASSERT_TRUE(SaveTaskList(Queue_, WorkFolder(Dir_.Path())));
        List_ = *Dir_.Read(TASK_LIST_FILE);
    }

    std::string LogLineOf(std::string_view text) const {
        const Timestamp stamp = MakeTimestamp(SOME_TIME);
        return std::string(stamp.Date) + " " + stamp.Time + " *** " + std::string(text) + "\r\n";
    }

    void ExpectTaskInBothFiles() const {
        EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_);
        EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE), LogLineOf(Queue_.SlotText(0)));
    }

    test::TestFolder Dir_;
    TaskQueue Queue_;
    std::string List_;
};

TEST_F(DelOrderTest, KilledBetweenWritesTaskStaysInListAndIsLogged) {
    // A file size limit between the log line and the new task list: the system kills the
    // process (SIGXFSZ) while the task list is written, after the log line went through.
    const std::size_t limit = (LogLineOf(Queue_.SlotText(0)).size() + List_.size() / 3 * 2) / 2;
    ASSERT_LT(LogLineOf(Queue_.SlotText(0)).size(), limit);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QueueSession session(Dir_.Path(), [] { return SOME_TIME; });
        session.Start();
        const std::string shown = session.ComputeView().CurrentText;
        const rlimit size{limit, limit};
        ::signal(SIGXFSZ, SIG_DFL);
        ::setrlimit(RLIMIT_FSIZE, &size);
        session.Del(shown);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ)
        << "the Del was not stopped while writing the task list";
    ExpectTaskInBothFiles();
}

TEST_F(DelOrderTest, TaskListRefusedTaskIsLoggedAndItsRemovalSavedLater) {
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0444));
    QueueSession session(Dir_.Path(), [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    const std::string shown = session.ComputeView().CurrentText;
    const CommandOutcome outcome = session.Del(shown);
    ASSERT_FALSE(outcome.Result);
    EXPECT_EQ(outcome.Result.Error().File, TASK_LIST_FILE);
    EXPECT_EQ(outcome.Result.Error().Action, FileAction::Write);
    ExpectTaskInBothFiles();
    // The task is finished in memory; its removal reaches the file once a save succeeds.
    EXPECT_EQ(session.UnsavedFinishes(), std::vector<std::string>{shown});
    EXPECT_EQ(session.ComputeView().Count, 2);
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0644));
    ASSERT_TRUE(session.Sync().Result);
    EXPECT_FALSE(session.HasUnsaved());
    EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_.substr(List_.find('\n') + 1));
    EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE), LogLineOf(shown));
}

} // namespace
} // namespace murvel
