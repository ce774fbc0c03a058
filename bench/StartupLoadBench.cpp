// Start-up reading of huge files (a 10 MB task list with a million lines and a 1 MB line, a
// 1 MB settings file of random bytes) next to one plain fread of the same bytes. Besides the
// time, each case reports the peak resident memory of a fresh process doing it once.
#include "BigFiles.h"
#include "TestFolder.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace murvel;

const test::TestFolder* Files = nullptr;

void LoadAtStartup() {
    static TaskQueue queue;
    queue.Clear();
    TaskListState state;
    // Opened on every start-up, as the program does.
    const WorkFolder folder(Files->Path());
    LoadTaskList(queue, folder, &state);
    Settings settings;
    LoadSettings(settings, folder);
    benchmark::DoNotOptimize(state.Tail.data());
    benchmark::DoNotOptimize(settings.Transparent);
}

void ReadWithOneFread() {
    for (const std::string_view name : {TASK_LIST_FILE, SETTINGS_FILE}) {
        const std::string path = (Files->Path() / name).string();
        struct stat st {};
        ::stat(path.c_str(), &st);
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
}

long MaxRssKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Peak resident memory growth, in kB, of a child that does work once.
template <typename Work> double PeakGrowthKb(Work work) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return -1;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const long before = MaxRssKb();
        work();
        const long growth = MaxRssKb() - before;
        const bool sent = ::write(pipe[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent ? 0 : 1);
    }
    long growth = -1;
    if (child > 0 && ::read(pipe[0], &growth, sizeof growth) != sizeof growth) {
        growth = -1;
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    return static_cast<double>(growth);
}

void BM_StartupLoad(benchmark::State& state) {
    static const double peak = PeakGrowthKb(LoadAtStartup);
    for (auto _ : state) {
        LoadAtStartup();
    }
    state.counters["peak_growth_kB"] = peak;
}
BENCHMARK(BM_StartupLoad)->Unit(benchmark::kMillisecond);

void BM_OneFreadBaseline(benchmark::State& state) {
    static const double peak = PeakGrowthKb(ReadWithOneFread);
    for (auto _ : state) {
        ReadWithOneFread();
    }
    state.counters["peak_growth_kB"] = peak;
}
BENCHMARK(BM_OneFreadBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const test::TestFolder files;
    WriteBigTaskList(files.Path());
    WriteRandomSettings(files.Path());
    Files = &files;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
