// What the look-up of the sync tools' conflict copies adds to a command on a folder without
// copies, beside the command itself, and what taking one copy in costs.

#include "TaskTexts.h"
#include "files/WorkFolder.h"
#include "session/ConflictCopies.h"
#include "session/QueueSession.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder as a user's looks after a while: a list, its backup, a long log and the settings.
// MURVEL_BENCH_DIR chooses where; the system's temporary folder otherwise.
class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("MURVEL_BENCH_DIR");
        const fs::path parent = base != nullptr ? fs::path(base) : fs::temp_directory_path();
        std::string pattern = (parent / "murvel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        Path_ = pattern;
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
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(Path_, ec);
    }
    const fs::path& Path() const { return Path_; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path_ / name, std::ios::binary) << bytes;
    }

private:
    fs::path Path_;
};

// The look-up alone, as every command makes it: one read of the folder, no copy found.
void BM_LookupWithoutCopies(benchmark::State& state) {
    const BenchFolder folder;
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
    const BenchFolder folder;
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
    const BenchFolder folder;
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
