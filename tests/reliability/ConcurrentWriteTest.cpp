// Two instances writing the same folder at once, each its own contents, while a third reads:
// every read finds a whole file of one of them, and the log gets every line whole.
#include "Contents.h"
#include "TestFolder.h"
#include "TwoContents.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr int SAVES = 150;
constexpr std::time_t SOME_TIME = 1700000000;

std::string LogTextOf(int writer) {
    return "finished by writer " + std::to_string(writer);
}

// One instance: saves its own contents and logs one line, SAVES times; exit 0 when all worked.
[[noreturn]] void Write(const TwoContents& contents, int writer, const fs::path& path) {
    const WorkFolder dir(path);
    for (int i = 0; i < SAVES; ++i) {
        if (!contents.Save(writer, dir) || !LogCompletion(dir, LogTextOf(writer), SOME_TIME)) {
            ::_exit(1);
        }
    }
    ::_exit(0);
}

TEST(ConcurrentWriteTest, ReadersSeeOnlyWholeFiles) {
    const test::TestFolder dir;
    const TwoContents contents = TwoContents::Make(dir);
    ASSERT_TRUE(contents.Save(0, WorkFolder(dir.Path())));

    std::fflush(nullptr);
    pid_t writers[2];
    for (int writer : {0, 1}) {
        writers[writer] = ::fork();
        ASSERT_GE(writers[writer], 0);
        if (writers[writer] == 0) {
            Write(contents, writer, dir.Path());
        }
    }

    int reads = 0;
    int bad = 0;
    int seen[2] = {0, 0};
    int running = 2;
    int status[2] = {-1, -1};
    while (running > 0) {
        const int list = contents.ListOf(dir.Read(TASK_LIST_FILE));
        const int settings = contents.SettingsOf(dir.Read(SETTINGS_FILE));
        ++reads;
        bad += (list < 0 ? 1 : 0) + (settings < 0 ? 1 : 0);
        if (list >= 0) {
            ++seen[list];
        }
        for (int writer : {0, 1}) {
            if (status[writer] == -1 && ::waitpid(writers[writer], &status[writer], WNOHANG) > 0) {
                --running;
            }
        }
    }
    std::printf("concurrent writers: %d reads, %d files neither content, lists seen %d and %d\n",
                reads, bad, seen[0], seen[1]);
    EXPECT_EQ(bad, 0);
    for (int writer : {0, 1}) {
        EXPECT_TRUE(WIFEXITED(status[writer]) && WEXITSTATUS(status[writer]) == 0)
            << "a save or a log line of writer " << writer << " failed";
    }
    EXPECT_GE(contents.ListOf(dir.Read(TASK_LIST_FILE)), 0);
    EXPECT_GE(contents.SettingsOf(dir.Read(SETTINGS_FILE)), 0);

    // Every line of both writers is in the log, whole.
    const std::optional<std::string> log = dir.Read(COMPLETION_LOG_FILE);
    ASSERT_TRUE(log.has_value());
    const Timestamp stamp = MakeTimestamp(SOME_TIME);
    const std::string prefix = std::string(stamp.Date) + " " + stamp.Time + " *** ";
    int lines[2] = {0, 0};
    for (std::size_t at = 0; at < log->size();) {
        const std::size_t end = log->find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "the log ends in part of a line";
        const std::string line = log->substr(at, end - at);
        const int writer = line == prefix + LogTextOf(0)   ? 0
                           : line == prefix + LogTextOf(1) ? 1
                                                           : -1;
        ASSERT_GE(writer, 0) << "mixed log line: " << line;
        ++lines[writer];
        at = end + 2;
    }
    EXPECT_EQ(lines[0], SAVES);
    EXPECT_EQ(lines[1], SAVES);
}

} // namespace
} // namespace murvel
