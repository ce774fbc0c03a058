// Del writes the completion log first and the task list second, so a failure between the two
// leaves the finished task in both files: logged twice at worst, never lost.
#include "Contents.h"
#include "ScratchDir.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;

class DelOrderTest : public testing::Test {
protected:
    void SetUp() override {
        Queue_ = QueueOf("task", 3, 30);
        ASSERT_TRUE(SaveTaskList(Queue_, Dir_.Path()));
        List_ = *Dir_.Read(TASK_LIST_FILE);
    }

    // Del as the window does it on the current task: log it, then remove it and save.
    bool Del(TaskQueue& queue) const {
        const std::string text(queue.SlotText(queue.Current()));
        if (!LogCompletion(Dir_.Path(), text, SOME_TIME)) {
            ADD_FAILURE() << "the log could not be written";
        }
        FaultBetweenWrites();
        queue.RemoveAt(queue.Current());
        return SaveTaskList(queue, Dir_.Path());
    }

    void ExpectTaskInBothFiles() const {
        const std::string text(Queue_.SlotText(0));
        EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_);
        const Timestamp stamp = MakeTimestamp(SOME_TIME);
        EXPECT_EQ(Dir_.Read(COMPLETION_LOG_FILE),
                  std::string(stamp.Date) + " " + stamp.Time + " *** " + text + "\r\n");
    }

    virtual void FaultBetweenWrites() const {}

    ScratchDir Dir_;
    TaskQueue Queue_;
    std::string List_;
};

class KilledBetweenWrites : public DelOrderTest {
protected:
    void FaultBetweenWrites() const override { ::raise(SIGKILL); }
};

TEST_F(KilledBetweenWrites, TaskStaysInListAndIsLogged) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TaskQueue queue = Queue_;
        Del(queue);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ExpectTaskInBothFiles();
}

TEST_F(DelOrderTest, TaskListRefusedTaskStaysInListAndIsLogged) {
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0444));
    TaskQueue queue = Queue_;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Del(queue));
    EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 1);
    ExpectTaskInBothFiles();
    // The removal stays in memory and reaches the file at the next save that succeeds.
    fs::permissions(Dir_.Path() / TASK_LIST_FILE, fs::perms(0644));
    ASSERT_TRUE(SaveTaskList(queue, Dir_.Path()));
    EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), List_.substr(List_.find('\n') + 1));
}

} // namespace
} // namespace murvel
