// The core's operations on a full queue (128 texts of 512 bytes), and the file writes beside
// the plainest safe write of the same bytes, so that their cost reads as a ratio.

#include "BenchFolder.h"
#include "TaskTexts.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "queue/TaskQueue.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::time_t FIXED_NOW = 1700000000;

std::string TaskText(int number) {
    return murvel::BenchTaskText(number);
}

std::unique_ptr<murvel::TaskQueue> FullQueue() {
    auto queue = std::make_unique<murvel::TaskQueue>();
    queue->Clear();
    for (int i = 0; i < murvel::MAX_TASKS; ++i) {
        queue->SetSlotText(i, TaskText(i));
    }
    return queue;
}

using murvel::BenchFolder;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plainest safe replacement: one write of a prepared buffer to a temporary file, a flush
// to the disk, a rename over the old file.
void PlainReplace(const fs::path& path, std::string_view bytes) {
    const std::string temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        std::perror("plain replace");
        std::exit(1);
    }
}

// The plainest safe append: one write in append mode, a flush to the disk.
void PlainAppend(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0) {
        std::perror("plain append");
        std::exit(1);
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Runs measured and baseline alternately, so that the disk's mood affects both alike. The
// benchmark's time is the measured operation's; the counters give both medians and the median
// of the per-pair ratios.
template <typename Measured, typename Baseline>
void Paired(benchmark::State& state, Measured measured, Baseline baseline) {
    std::vector<double> ours;
    std::vector<double> plain;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        measured();
        const auto t1 = Clock::now();
        baseline();
        const auto t2 = Clock::now();
        const double a = Microseconds(t1 - t0);
        const double b = Microseconds(t2 - t1);
        ours.push_back(a);
        plain.push_back(b);
        ratios.push_back(a / b);
        state.SetIterationTime(a / 1e6);
    }
    state.counters["ours_us"] = Median(ours);
    state.counters["plain_us"] = Median(plain);
    state.counters["ratio"] = Median(ratios);
}

void BM_ComputeView(benchmark::State& state) {
    const auto queue = FullQueue();
    for (auto _ : state) {
        murvel::QueueView view = queue->ComputeView();
        benchmark::DoNotOptimize(view);
    }
}
BENCHMARK(BM_ComputeView);

// Slot 127 is freed again after each Add; BM_FreeLastSlot is that part alone.
void BM_AddLastFreeSlot(benchmark::State& state) {
    const auto queue = FullQueue();
    const std::string text = TaskText(127);
    queue->SetSlotText(127, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue->Add(text));
        queue->SetSlotText(127, {});
    }
}
BENCHMARK(BM_AddLastFreeSlot);

void BM_FreeLastSlot(benchmark::State& state) {
    const auto queue = FullQueue();
    for (auto _ : state) {
        queue->SetSlotText(127, {});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FreeLastSlot);

void BM_AddToFullQueue(benchmark::State& state) {
    const auto queue = FullQueue();
    const std::string text = TaskText(200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue->Add(text));
    }
}
BENCHMARK(BM_AddToFullQueue);

// Slot 127 is filled again after each removal, so the queue stays full; BM_FillLastSlot is
// that part alone.
void BM_RemoveAtFirst(benchmark::State& state) {
    const auto queue = FullQueue();
    const std::string text = TaskText(127);
    for (auto _ : state) {
        queue->RemoveAt(0);
        queue->SetSlotText(127, text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RemoveAtFirst);

void BM_FillLastSlot(benchmark::State& state) {
    const auto queue = FullQueue();
    const std::string text = TaskText(127);
    for (auto _ : state) {
        queue->SetSlotText(127, text);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillLastSlot);

void BM_Skip(benchmark::State& state) {
    const auto queue = FullQueue();
    for (auto _ : state) {
        queue->Skip();
        benchmark::DoNotOptimize(queue->Current());
    }
}
BENCHMARK(BM_Skip);

void BM_SelectByTextLast(benchmark::State& state) {
    const auto queue = FullQueue();
    const std::string text = TaskText(127);
    for (auto _ : state) {
        queue->SelectByText(text);
        benchmark::DoNotOptimize(queue->Current());
    }
}
BENCHMARK(BM_SelectByTextLast);

void BM_LoadTaskList(benchmark::State& state) {
    const BenchFolder dir;
    const murvel::WorkFolder folder(dir.Path());
    murvel::SaveTaskList(*FullQueue(), folder);
    auto queue = std::make_unique<murvel::TaskQueue>();
    murvel::TaskListState list;
    for (auto _ : state) {
        queue->Clear();
        murvel::LoadTaskList(*queue, folder, &list);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadTaskList);

void BM_SaveTaskList(benchmark::State& state) {
    const BenchFolder dir;
    const murvel::WorkFolder folder(dir.Path());
    const auto queue = FullQueue();
    murvel::TaskListState list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(murvel::SaveTaskList(*queue, folder, &list));
    }
}
BENCHMARK(BM_SaveTaskList)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteTaskList(benchmark::State& state) {
    const BenchFolder dir;
    const std::string bytes = murvel::FormatTaskList(*FullQueue());
    const fs::path path = dir.Path() / murvel::TASK_LIST_FILE;
    for (auto _ : state) {
        PlainReplace(path, bytes);
    }
}
BENCHMARK(BM_PlainWriteTaskList)->Unit(benchmark::kMicrosecond);

void BM_SaveTaskListVsPlain(benchmark::State& state) {
    const BenchFolder ours;
    const murvel::WorkFolder folder(ours.Path());
    const BenchFolder plain;
    const auto queue = FullQueue();
    murvel::TaskListState list;
    const std::string bytes = murvel::FormatTaskList(*queue);
    const fs::path path = plain.Path() / murvel::TASK_LIST_FILE;
    Paired(
        state, [&] { murvel::SaveTaskList(*queue, folder, &list); },
        [&] { PlainReplace(path, bytes); });
}
BENCHMARK(BM_SaveTaskListVsPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LogCompletion(benchmark::State& state) {
    const BenchFolder dir;
    const murvel::WorkFolder folder(dir.Path());
    const std::string text = TaskText(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(murvel::LogCompletion(folder, text, FIXED_NOW));
    }
}
BENCHMARK(BM_LogCompletion)->Unit(benchmark::kMicrosecond);

void BM_LogCompletionVsPlain(benchmark::State& state) {
    const BenchFolder ours;
    const murvel::WorkFolder folder(ours.Path());
    const BenchFolder plain;
    const std::string text = TaskText(0);
    const murvel::Timestamp stamp = murvel::MakeTimestamp(FIXED_NOW);
    const std::string line = std::string(stamp.Date) + " " + stamp.Time + " *** " + text + "\r\n";
    const fs::path path = plain.Path() / murvel::COMPLETION_LOG_FILE;
    Paired(
        state, [&] { murvel::LogCompletion(folder, text, FIXED_NOW); },
        [&] { PlainAppend(path, line); });
}
BENCHMARK(BM_LogCompletionVsPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The session's commands on a full queue, each under the folder's lock with its reload check,
// its backup link and its flushes: a Del of the current task, then an Add that fills the slot
// again. With the argument 1 another instance changes the list before each command (it
// finishes and adds tasks other than the one shown), so that every command reloads it first;
// the other instance's time is not counted.
void BM_SessionDelAdd(benchmark::State& state) {
    const BenchFolder dir;
    const bool other = state.range(0) != 0;
    murvel::SaveTaskList(*FullQueue(), murvel::WorkFolder(dir.Path()));
    murvel::QueueSession session(dir.Path(), [] { return FIXED_NOW; });
    murvel::QueueSession second(dir.Path(), [] { return FIXED_NOW; });
    session.Start();
    second.Start();
    second.Skip();
    int next = murvel::MAX_TASKS;
    for (auto _ : state) {
        if (other) {
            state.PauseTiming();
            second.Sync();
            second.Del(second.ComputeView().CurrentText);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(session.Del(session.ComputeView().CurrentText));
        if (other) {
            state.PauseTiming();
            second.Sync();
            second.Add(TaskText(next++));
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(session.Add(TaskText(next++)));
    }
    if (session.ComputeView().Count != murvel::MAX_TASKS || !session.Failures().empty()) {
        state.SkipWithError("the commands did not keep the queue full");
    }
}
BENCHMARK(BM_SessionDelAdd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

murvel::Settings SomeSettings() {
    murvel::Settings settings;
    settings.Transparent = 200;
    settings.Color_R = 240;
    settings.Color_G = 230;
    settings.Color_B = 140;
    settings.Square = 0;
    return settings;
}

void BM_LoadSettings(benchmark::State& state) {
    const BenchFolder dir;
    const murvel::WorkFolder folder(dir.Path());
    murvel::SaveSettings(SomeSettings(), folder, 812, 34);
    murvel::Settings settings;
    for (auto _ : state) {
        murvel::LoadSettings(settings, folder);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_LoadSettings);

void BM_SaveSettings(benchmark::State& state) {
    const BenchFolder dir;
    const murvel::WorkFolder folder(dir.Path());
    const murvel::Settings settings = SomeSettings();
    murvel::SaveSettings(settings, folder, 812, 34);
    for (auto _ : state) {
        benchmark::DoNotOptimize(murvel::SaveSettings(settings, folder, 812, 34));
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond);

// The bytes a save writes, taken from a real save.
std::string SettingsBytes() {
    const BenchFolder dir;
    murvel::SaveSettings(SomeSettings(), murvel::WorkFolder(dir.Path()), 812, 34);
    return ReadBytes(dir.Path() / murvel::SETTINGS_FILE);
}

void BM_PlainWriteSettings(benchmark::State& state) {
    const BenchFolder dir;
    const std::string bytes = SettingsBytes();
    const fs::path path = dir.Path() / murvel::SETTINGS_FILE;
    for (auto _ : state) {
        PlainReplace(path, bytes);
    }
}
BENCHMARK(BM_PlainWriteSettings)->Unit(benchmark::kMicrosecond);

void BM_SaveSettingsVsPlain(benchmark::State& state) {
    const BenchFolder ours;
    const murvel::WorkFolder folder(ours.Path());
    const BenchFolder plain;
    const murvel::Settings settings = SomeSettings();
    murvel::SaveSettings(settings, folder, 812, 34);
    const std::string bytes = SettingsBytes();
    const fs::path path = plain.Path() / murvel::SETTINGS_FILE;
    Paired(
        state, [&] { murvel::SaveSettings(settings, folder, 812, 34); },
        [&] { PlainReplace(path, bytes); });
}
BENCHMARK(BM_SaveSettingsVsPlain)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
