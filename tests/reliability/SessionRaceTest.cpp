// Several instances on one folder at once, each its own process and session, through the real
// commands: no task is lost, none is kept twice, and none finished comes back.
#include "ChildProcess.h"
#include "TestFolder.h"
#include "files/FailureText.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sched.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr int RUNS = 10;
constexpr unsigned CHILD_SECONDS = 300;

std::string TaskOf(int process, int i) {
    return "process " + std::to_string(process) + " task " + std::to_string(i);
}

std::vector<std::string> LinesOf(const std::optional<std::string>& bytes) {
    std::vector<std::string> lines;
    if (!bytes) {
        return lines;
    }
    for (std::size_t at = 0; at < bytes->size();) {
        std::size_t end = bytes->find('\n', at);
        end = end == std::string::npos ? bytes->size() : end;
        std::string line = bytes->substr(at, end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// The texts of the log's lines.
std::vector<std::string> Finished(const test::TestFolder& dir) {
    std::vector<std::string> texts;
    for (const std::string& line : LinesOf(dir.Read(COMPLETION_LOG_FILE))) {
        const std::size_t at = line.find(" *** ");
        texts.push_back(at == std::string::npos ? "<bad line> " + line : line.substr(at + 5));
    }
    return texts;
}

// What the two files hold against every task added.
struct Tally {
    int Added = 0;
    int Kept = 0;       // in data.txt
    int Done = 0;       // in log.txt
    int Lost = 0;       // in neither
    int Duplicated = 0; // twice in one file
    int Revived = 0;    // in both: finished, and back in the list
    int Foreign = 0;    // a line nobody added
};

Tally Count(const test::TestFolder& dir, const std::set<std::string>& added) {
    Tally tally;
    tally.Added = static_cast<int>(added.size());
    std::map<std::string, int> inList;
    std::map<std::string, int> inLog;
    for (const std::string& line : LinesOf(dir.Read(TASK_LIST_FILE))) {
        ++inList[line];
    }
    for (const std::string& text : Finished(dir)) {
        ++inLog[text];
    }
    for (const auto& [text, n] : inList) {
        tally.Kept += n;
        tally.Duplicated += n - 1;
        tally.Foreign += added.count(text) == 0 ? n : 0;
    }
    for (const auto& [text, n] : inLog) {
        tally.Done += n;
        tally.Duplicated += n - 1;
        tally.Foreign += added.count(text) == 0 ? n : 0;
        tally.Revived += inList.count(text) != 0 ? 1 : 0;
    }
    for (const std::string& text : added) {
        tally.Lost += inList.count(text) == 0 && inLog.count(text) == 0 ? 1 : 0;
    }
    return tally;
}

// Lines of a child's report that start with '#' are figures, the rest are faults.
std::string Faults(const std::string& said, int& busy) {
    std::string faults;
    for (const std::string& line : LinesOf(said)) {
        if (line.rfind("#busy ", 0) == 0) {
            busy += std::stoi(line.substr(6));
        } else if (!line.empty()) {
            faults += line + "\n";
        }
    }
    return faults;
}

// What one instance reports of a command: a lock another instance held too long is no fault
// (the change waits in memory for the next command); any other failure is.
void Note(const CommandOutcome& outcome, const std::string& what, Findings& found, int& busy) {
    if (!outcome.Result && outcome.Result.Error().Fault == FileFault::LockBusy) {
        ++busy;
        return;
    }
    found.Expect(static_cast<bool>(outcome.Result),
                 what + ": " + (outcome.Result ? "" : FailureLine(outcome.Result.Error(), "")));
    found.Expect(!outcome.QueueFull, what + ": queue full");
}

// Saves what is still unsaved; a bounded number of tries, each waiting for the lock.
void Flush(QueueSession& session, Findings& found, int& busy) {
    for (int attempt = 0; attempt < 20 && session.HasUnsaved(); ++attempt) {
        Note(session.Sync(), "final sync", found, busy);
    }
    found.Expect(!session.HasUnsaved(), "changes still unsaved at the end");
}

// Finishes whatever task is current now; a Del refused as stale is tried on the new current.
bool FinishOne(QueueSession& session, Findings& found, int& busy) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string shown = session.ComputeView().CurrentText;
        if (shown.empty()) {
            return false;
        }
        const CommandOutcome outcome = session.Del(shown);
        Note(outcome, "Del", found, busy);
        if (outcome.Result && !outcome.Stale) {
            return true;
        }
    }
    return false;
}

// adds tasks of its own, finishing one after every finishEvery-th add (0: never).
std::function<std::string()> Adder(const fs::path& folder, int process, int adds, int finishEvery) {
    return [=] {
        Findings found;
        int busy = 0;
        QueueSession session(folder);
        found.Expect(static_cast<bool>(session.Start()), "start");
        for (int i = 0; i < adds; ++i) {
            Note(session.Add(TaskOf(process, i)), "Add", found, busy);
            if (finishEvery > 0 && (i + 1) % finishEvery == 0) {
                FinishOne(session, found, busy);
            }
        }
        Flush(session, found, busy);
        return found.Text() + "#busy " + std::to_string(busy) + "\n";
    };
}

// Finishes every task it sees until the file done exists and the list is empty.
std::function<std::string()> Finisher(const fs::path& folder, const fs::path& done) {
    return [=] {
        Findings found;
        int busy = 0;
        QueueSession session(folder);
        found.Expect(static_cast<bool>(session.Start()), "start");
        for (;;) {
            if (session.NeedsSync()) {
                Note(session.Sync(), "Sync", found, busy);
            }
            if (FinishOne(session, found, busy)) {
                continue;
            }
            if (fs::exists(done)) {
                // Everything the adder added is saved by now: one last look, then stop.
                Note(session.Sync(), "Sync", found, busy);
                if (session.ComputeView().Count == 0) {
                    break;
                }
                continue;
            }
            sched_yield();
        }
        Flush(session, found, busy);
        return found.Text() + "#busy " + std::to_string(busy) + "\n";
    };
}

void Report(const char* what, const Tally& total, int runs, int busy) {
    std::printf("%s: %d runs, %d added, %d in data.txt, %d in log.txt, %d lost, %d duplicated, "
                "%d revived, %d foreign, %d lock waits over the limit\n",
                what, runs, total.Added, total.Kept, total.Done, total.Lost, total.Duplicated,
                total.Revived, total.Foreign, busy);
}

void Add(Tally& total, const Tally& run) {
    total.Added += run.Added;
    total.Kept += run.Kept;
    total.Done += run.Done;
    total.Lost += run.Lost;
    total.Duplicated += run.Duplicated;
    total.Revived += run.Revived;
    total.Foreign += run.Foreign;
}

TEST(SessionRaceTest, FourInstancesAddingAtOnceKeepEveryTask) {
    // 4 x 32 fills the queue's 128 slots exactly: every add must find a slot.
    constexpr int PROCESSES = 4;
    constexpr int ADDS = MAX_TASKS / PROCESSES;
    Tally total;
    int busy = 0;
    for (int run = 0; run < RUNS; ++run) {
        const test::TestFolder dir;
        std::vector<std::function<std::string()>> bodies;
        std::set<std::string> added;
        for (int p = 0; p < PROCESSES; ++p) {
            bodies.push_back(Adder(dir.Path(), p, ADDS, 0));
            for (int i = 0; i < ADDS; ++i) {
                added.insert(TaskOf(p, i));
            }
        }
        const std::vector<std::string> said = RunTogether(bodies, CHILD_SECONDS);
        for (int p = 0; p < PROCESSES; ++p) {
            EXPECT_EQ(Faults(said[p], busy), "") << "process " << p << ", run " << run;
        }
        const Tally tally = Count(dir, added);
        EXPECT_EQ(tally.Kept, PROCESSES * ADDS) << "run " << run;
        EXPECT_EQ(tally.Done, 0);
        Add(total, tally);
    }
    Report("4 instances adding 32 each", total, RUNS, busy);
    EXPECT_EQ(total.Lost, 0);
    EXPECT_EQ(total.Duplicated, 0);
    EXPECT_EQ(total.Foreign, 0);
}

TEST(SessionRaceTest, FourInstancesAddingFiftyEachAndFinishingLoseReviveAndDuplicateNothing) {
    // Each finishes one task after every second add, so that the 200 tasks never fill the
    // queue's 128 slots; every task must end up in exactly one of the two files.
    constexpr int PROCESSES = 4;
    constexpr int ADDS = 50;
    Tally total;
    int busy = 0;
    for (int run = 0; run < RUNS; ++run) {
        const test::TestFolder dir;
        std::vector<std::function<std::string()>> bodies;
        std::set<std::string> added;
        for (int p = 0; p < PROCESSES; ++p) {
            bodies.push_back(Adder(dir.Path(), p, ADDS, 2));
            for (int i = 0; i < ADDS; ++i) {
                added.insert(TaskOf(p, i));
            }
        }
        const std::vector<std::string> said = RunTogether(bodies, CHILD_SECONDS);
        for (int p = 0; p < PROCESSES; ++p) {
            EXPECT_EQ(Faults(said[p], busy), "") << "process " << p << ", run " << run;
        }
        const Tally tally = Count(dir, added);
        EXPECT_EQ(tally.Kept + tally.Done, PROCESSES * ADDS) << "run " << run;
        EXPECT_GT(tally.Done, 0);
        Add(total, tally);
    }
    Report("4 instances adding 50 each, finishing every other", total, RUNS, busy);
    EXPECT_EQ(total.Lost, 0);
    EXPECT_EQ(total.Duplicated, 0);
    EXPECT_EQ(total.Revived, 0);
    EXPECT_EQ(total.Foreign, 0);
}

TEST(SessionRaceTest, DelLoopAgainstAddLoopRevivesNothing) {
    constexpr int ADDS = 100;
    Tally total;
    int busy = 0;
    for (int run = 0; run < RUNS; ++run) {
        const test::TestFolder dir;
        test::TestFolder outside;
        const fs::path done = outside.Path() / "adder-done";
        std::set<std::string> added;
        for (int i = 0; i < ADDS; ++i) {
            added.insert(TaskOf(0, i));
        }
        const fs::path folder = dir.Path();
        const auto adder = Adder(folder, 0, ADDS, 0);
        const std::vector<std::string> said = RunTogether({[&] {
                                                               const std::string report = adder();
                                                               outside.Write("adder-done", "");
                                                               return report;
                                                           },
                                                           Finisher(folder, done)},
                                                          CHILD_SECONDS);
        EXPECT_EQ(Faults(said[0], busy), "") << "adder, run " << run;
        EXPECT_EQ(Faults(said[1], busy), "") << "finisher, run " << run;
        const Tally tally = Count(dir, added);
        EXPECT_EQ(tally.Kept + tally.Done, ADDS) << "run " << run;
        EXPECT_EQ(tally.Kept, 0) << "the finisher stops only once the list is empty";
        Add(total, tally);
    }
    Report("Del loop against Add loop", total, RUNS, busy);
    EXPECT_EQ(total.Lost, 0);
    EXPECT_EQ(total.Duplicated, 0);
    EXPECT_EQ(total.Revived, 0);
    EXPECT_EQ(total.Foreign, 0);
}

TEST(SessionRaceTest, TwoInstancesPressingDelOnTheSameTaskFinishItOnce) {
    // Both show the same current task and press Del at the same moment: one finishes it, the
    // other finds it gone (stale) and does nothing.
    constexpr int ROUNDS = 50;
    Tally total;
    int busy = 0;
    int stale = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        const test::TestFolder dir;
        const std::set<std::string> added = {TaskOf(0, round), TaskOf(1, round)};
        dir.Write(TASK_LIST_FILE, TaskOf(0, round) + "\r\n" + TaskOf(1, round) + "\r\n");
        const fs::path folder = dir.Path();
        // Both have read the list before either presses: under load one could otherwise finish
        // before the other starts and rightly show the next task.
        const test::TestFolder side;
        const auto presser = [&](int id) {
            Findings found;
            int waits = 0;
            QueueSession session(folder);
            found.Expect(static_cast<bool>(session.Start()), "start");
            const std::string shown = session.ComputeView().CurrentText;
            side.Write("ready-" + std::to_string(id), "");
            while (!fs::exists(side.Path() / "ready-0") || !fs::exists(side.Path() / "ready-1")) {
                sched_yield();
            }
            const CommandOutcome outcome = session.Del(shown);
            Note(outcome, "Del", found, waits);
            Flush(session, found, waits);
            return found.Text() + (outcome.Stale ? "#stale\n" : "") + "#busy " +
                   std::to_string(waits) + "\n";
        };
        const std::vector<std::string> said =
            RunTogether({[&] { return presser(0); }, [&] { return presser(1); }}, CHILD_SECONDS);
        for (const std::string& report : said) {
            stale += report.find("#stale\n") != std::string::npos ? 1 : 0;
            std::string rest = report;
            if (const std::size_t at = rest.find("#stale\n"); at != std::string::npos) {
                rest.erase(at, 7);
            }
            EXPECT_EQ(Faults(rest, busy), "") << "round " << round;
        }
        const Tally tally = Count(dir, added);
        EXPECT_EQ(tally.Done, 1) << "round " << round;
        EXPECT_EQ(tally.Kept, 1) << "round " << round;
        EXPECT_EQ(Finished(dir), std::vector<std::string>{TaskOf(0, round)}) << "round " << round;
        Add(total, tally);
    }
    Report("2 instances pressing Del on one task", total, ROUNDS, busy);
    std::printf("  %d of %d presses found the task already finished\n", stale, 2 * ROUNDS);
    EXPECT_EQ(stale, ROUNDS);
    EXPECT_EQ(total.Lost, 0);
    EXPECT_EQ(total.Duplicated, 0);
    EXPECT_EQ(total.Revived, 0);
}

} // namespace
} // namespace murvel
