// An instance killed at random moments while it adds and finishes tasks, started again on the
// same files each time: every task a command reported added is in one of the two files, every
// task reported finished is logged and never back in the list, no task is logged twice or both
// logged and listed, and no line is torn.
#include "KillSeed.h"
#include "TestFolder.h"
#include "files/FileAccess.h"
#include "files/FolderLock.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

// MURVEL_KILL_ROUNDS asks for more rounds than the suite's.
int Kills() {
    const char* given = std::getenv("MURVEL_KILL_ROUNDS");
    return given != nullptr ? std::max(1, std::atoi(given)) : 200;
}
constexpr std::time_t SOME_TIME = 1700000000;

std::multiset<std::string> Lines(const std::optional<std::string>& bytes, bool& whole) {
    std::multiset<std::string> lines;
    whole = true;
    if (!bytes) {
        return lines;
    }
    for (std::size_t at = 0; at < bytes->size();) {
        const std::size_t end = bytes->find("\r\n", at);
        if (end == std::string::npos) {
            whole = false;
            break;
        }
        lines.insert(bytes->substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Adds a task and finishes the current one, over and over, telling the pipe of each command
// that returned success, until killed.
[[noreturn]] void Work(const fs::path& dir, int round, int pipe) {
    QueueSession session(dir, [] { return SOME_TIME; });
    if (!session.Start()) {
        ::_exit(2);
    }
    const auto finish = [&] {
        const std::string shown = session.ComputeView().CurrentText;
        const CommandOutcome done = session.Del(shown);
        if (!done.Result) {
            ::_exit(5);
        }
        const std::string told = "d" + shown + "\n";
        if (!done.Stale && ::write(pipe, told.data(), told.size()) < 0) {
            ::_exit(4);
        }
    };
    // Tasks a kill left between an Add and its Del are finished first: the queue never fills.
    while (session.ComputeView().Count > 3) {
        finish();
    }
    for (int i = 0;; ++i) {
        const std::string text = "r" + std::to_string(round) + " t" + std::to_string(i);
        const CommandOutcome added = session.Add(text);
        if (!added.Result || added.QueueFull) {
            ::_exit(3);
        }
        const std::string said = "a" + text + "\n";
        if (::write(pipe, said.data(), said.size()) < 0) {
            ::_exit(4);
        }
        finish();
    }
}

TEST(SessionKillTest, NothingReportedDoneIsLostOrRevivedWhateverTheMomentOfTheKill) {
    const test::TestFolder dir;
    // Kill times spread over about two commands.
    const auto start = std::chrono::steady_clock::now();
    {
        QueueSession session(dir.Path());
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(session.Add("warm-up " + std::to_string(i)).Result);
            ASSERT_TRUE(session.Del(session.ComputeView().CurrentText).Result);
        }
    }
    const long command = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count() /
                                           20);
    const unsigned seed = KillSeed("SessionKillTest");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> commandsFirst(0, 6);
    std::uniform_int_distribution<long> delay(0, 2 * command + 1);

    std::set<std::string> added;
    std::set<std::string> finished;
    int lost = 0;
    int revived = 0;
    int torn = 0;
    int doubled = 0;
    int settled = 0;
    int betweenLogAndRename = 0;
    int kills = 0;
    const int rounds = Kills();
    for (int round = 0; round < rounds; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            Work(dir.Path(), round, pipe[1]);
        }
        ::close(pipe[1]);
        FILE* told = ::fdopen(pipe[0], "r");
        ASSERT_NE(told, nullptr);
        char line[256];
        // Let a few commands go through first, so that the kills land at every stage.
        for (int n = commandsFirst(random); n > 0 && std::fgets(line, sizeof line, told); --n) {
            std::string text(line + 1);
            text.pop_back();
            (line[0] == 'a' ? added : finished).insert(text);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (std::fgets(line, sizeof line, told) != nullptr) {
            std::string text(line + 1);
            if (text.empty() || text.back() != '\n') {
                break; // the kill cut the report, not the command
            }
            text.pop_back();
            (line[0] == 'a' ? added : finished).insert(text);
        }
        std::fclose(told);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the instance stopped by itself: a command failed";
        ++kills;

        // A finish the kill cut short is settled by whichever command comes next: the files are
        // judged as that command finds them.
        {
            const WorkFolder folder(dir.Path());
            // How many kills fell between a finish's log line and its rename: the window a
            // finish would be logged twice in without the record.
            if (const std::optional<std::string> left = dir.Read(FINISH_RECORD_FILE)) {
                ++settled;
                const auto record = FinishRecord::Parse(*left);
                const auto log = IdentifyFolderFile(folder, COMPLETION_LOG_FILE);
                const auto list = dir.Read(TASK_LIST_FILE);
                if (record && log && log->Size >= record->LogSize + record->LineSize && list &&
                    TaskListFingerprint(*list) == record->ListFingerprint) {
                    ++betweenLogAndRename;
                }
            }
            const FolderLock lock(folder);
            ASSERT_TRUE(lock.Result());
            ASSERT_TRUE(SettleFinish(folder));
        }
        bool listWhole = true;
        bool logWhole = true;
        const std::multiset<std::string> list = Lines(dir.Read(TASK_LIST_FILE), listWhole);
        std::multiset<std::string> logged;
        for (const std::string& entry : Lines(dir.Read(COMPLETION_LOG_FILE), logWhole)) {
            logged.insert(entry.substr(entry.find(" *** ") + 5));
        }
        torn += (listWhole ? 0 : 1) + (logWhole ? 0 : 1);
        // Every text is told apart by its round and number: twice in the log, or in the log
        // and the list at once, is a finish done twice or about to be.
        for (auto at = logged.begin(); at != logged.end(); at = logged.upper_bound(*at)) {
            doubled += logged.count(*at) > 1 || list.count(*at) != 0 ? 1 : 0;
        }
        for (const std::string& text : added) {
            lost += list.count(text) == 0 && logged.count(text) == 0 ? 1 : 0;
        }
        for (const std::string& text : finished) {
            lost += logged.count(text) == 0 ? 1 : 0;
            revived += list.count(text) != 0 ? 1 : 0;
        }
        if (lost + revived + torn + doubled > 0) {
            ADD_FAILURE() << "after kill " << round << " (seed " << seed << "): " << lost
                          << " lost, " << revived << " revived, " << doubled << " doubled, " << torn
                          << " torn";
            break;
        }
    }
    std::printf("session kill test: %d kills, %zu adds and %zu finishes reported, %d lost, "
                "%d revived, %d doubled, %d torn; %d finishes cut short and settled, %d of them "
                "between the log line and the rename\n",
                kills, added.size(), finished.size(), lost, revived, doubled, torn, settled,
                betweenLogAndRename);
    EXPECT_GT(finished.size(), 0u);
}

} // namespace
} // namespace murvel
