// Del stages the new task list before it writes the log line, so a failure of the list leaves
// the task listed and unlogged: a finish that fails is no finish, and is never logged twice.
#include "Contents.h"
#include "TestFolder.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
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

    void ExpectTaskListedAndNotLogged() const {
        EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_);
        EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE), std::nullopt);
        EXPECT_FALSE(fs::exists(Dir_.Path() / FINISH_RECORD_FILE));
    }

    test::TestFolder Dir_;
    TaskQueue Queue_;
    std::string List_;
};

TEST_F(DelOrderTest, KilledWhileTheListIsWrittenTaskStaysListedAndUnlogged) {
    // A file size limit above the log line and below the new task list: the system kills the
    // process (SIGXFSZ) while the task list is written.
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
    ExpectTaskListedAndNotLogged();
    // The next instance finds nothing to settle and finishes the task once.
    QueueSession session(Dir_.Path(), [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.Del(session.ComputeView().CurrentText).Result);
    EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE), LogLineOf(Queue_.SlotText(0)));
}

TEST_F(DelOrderTest, TaskListRefusedNothingIsLoggedHoweverOftenItIsTried) {
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0444));
    QueueSession session(Dir_.Path(), [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    const std::string shown = session.ComputeView().CurrentText;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const CommandOutcome outcome = session.Del(shown);
        ASSERT_FALSE(outcome.Result);
        EXPECT_EQ(outcome.Result.Error().File, TASK_LIST_FILE);
        EXPECT_EQ(outcome.Result.Error().Action, FileAction::Write);
    }
    ExpectTaskListedAndNotLogged();
    EXPECT_TRUE(session.UnsavedFinishes().empty());
    EXPECT_EQ(session.ComputeView().CurrentText, shown);
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0644));
    ASSERT_TRUE(session.Del(shown).Result);
    EXPECT_FALSE(session.HasUnsaved());
    EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_.substr(List_.find('\n') + 1));
    EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE), LogLineOf(shown));
}

} // namespace
} // namespace murvel
