// What the look-up of the sync tools' conflict copies adds to a command on a folder without
// copies, beside the command itself, and what taking one copy in costs.

#include "BenchFolder.h"
#include "TaskTexts.h"
#include "files/WorkFolder.h"
#include "session/ConflictCopies.h"
#include "session/QueueSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A folder as a user's looks after a while: a list, its backup, a long log and the settings.
class UsedFolder : public murvel::BenchFolder {
public:
    UsedFolder() {
        std::string list, log;
        for (int i = 0; i < 50; ++i) {
            list += murvel::BenchTaskText(i).substr(0, 60) + "\r\n";
        }
        for (int i = 0; i < 2000; ++i) {
            log += "2026/12/18 09:00:00 *** " + murvel::BenchTaskText(i).substr(0, 60) + "\r\n";
        }
        Write("data.txt", list);
        Write("data.txt.bak", list);
        Write("log.txt", log);
        Write("pamo.ini", "[SYSTEM]\r\nLeft=10\r\nTop=10\r\n");
    }
};

// The look-up alone, as every command makes it: one read of the folder, no copy found.
void BM_LookupWithoutCopies(benchmark::State& state) {
    const UsedFolder folder;
    const murvel::WorkFolder work(folder.Path());
    for (auto _ : state) {
        const murvel::ConflictMerge merge = murvel::MergeConflictCopies(work);
        benchmark::DoNotOptimize(merge.Found);
    }
}
BENCHMARK(BM_LookupWithoutCopies)->Unit(benchmark::kMicrosecond);

// The commands it is part of: an Add and the Del of the same task, each under the lock with
// its reload, log line and atomic rewrite; the look-up is one of the two commands' parts.
void BM_AddThenDel(benchmark::State& state) {
    const UsedFolder folder;
    murvel::QueueSession session(folder.Path(), [] { return std::time_t{1700000000}; });
    session.Start();
    session.Skip(); // the first task current; the added one is finished next
    for (auto _ : state) {
        session.Add("bench task");
        session.Select("bench task");
        benchmark::DoNotOptimize(session.Del("bench task"));
    }
}
BENCHMARK(BM_AddThenDel)->Unit(benchmark::kMicrosecond);

// One copy from another machine with five tasks of its own, taken in and removed.
void BM_MergeOneCopy(benchmark::State& state) {
    const UsedFolder folder;
    const murvel::WorkFolder work(folder.Path());
    std::string copy;
    for (int i = 0; i < 55; ++i) {
        copy += murvel::BenchTaskText(i).substr(0, 60) + "\r\n";
    }
    for (auto _ : state) {
        state.PauseTiming();
        folder.Write("data.txt", copy.substr(0, copy.size() / 2));
        folder.Write("data.sync-conflict-20261218-235055-2N3EHSP.txt", copy);
        state.ResumeTiming();
        const murvel::ConflictMerge merge = murvel::MergeConflictCopies(work);
        benchmark::DoNotOptimize(merge.Merged);
    }
}
BENCHMARK(BM_MergeOneCopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
