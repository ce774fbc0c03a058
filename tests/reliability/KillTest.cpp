// A writer killed at random moments: after every kill both files are whole, one of the two
// contents the writer alternates between and never a mix of them.
#include "KillSeed.h"
#include "TestFolder.h"
#include "TwoContents.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr int KILLS = 300;

// Saves the two contents in turn, one byte on the pipe after each file, until killed.
[[noreturn]] void WriteForever(const TwoContents& contents, const fs::path& path, int pipe) {
    const WorkFolder dir(path);
    for (int which = 0;; which ^= 1) {
        const Settings& values = contents.Values[which];
        if (!SaveTaskList(contents.Queue[which], dir) || ::write(pipe, "t", 1) != 1 ||
            !SaveSettings(values, dir, values.Left, values.Top) || ::write(pipe, "s", 1) != 1) {
            ::_exit(2);
        }
    }
}

TEST(KillTest, FilesAreWholeAfterKillsAtRandomMoments) {
    const test::TestFolder dir;
    const TwoContents contents = TwoContents::Make(dir);
    const WorkFolder folder(dir.Path());

    // Kill times are spread over about two saves of both files.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(contents.Save(i % 2, folder));
    }
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start) /
                       4;
    const unsigned seed = KillSeed("KillTest");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> savesFirst(0, 4);
    std::uniform_int_distribution<long> delay(0, 2 * static_cast<long>(cycle.count()) + 1);

    int kills = 0;
    int checked = 0;
    int torn = 0;
    int seen[2] = {0, 0};
    for (int round = 0; round < KILLS; ++round) {
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            WriteForever(contents, dir.Path(), pipe[1]);
        }
        ::close(pipe[1]);
        // Let a few files be written first, so that the kills land at every stage of a save.
        char done = 0;
        for (int n = savesFirst(random); n > 0 && ::read(pipe[0], &done, 1) == 1; --n) {
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipe[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a save failed";
        ++kills;

        const int list = contents.ListOf(dir.Read(TASK_LIST_FILE));
        const int settings = contents.SettingsOf(dir.Read(SETTINGS_FILE));
        checked += 2;
        torn += (list < 0 ? 1 : 0) + (settings < 0 ? 1 : 0);
        EXPECT_GE(list, 0) << "torn task list after kill " << round << " (seed " << seed << ")";
        EXPECT_GE(settings, 0) << "torn settings after kill " << round << " (seed " << seed << ")";
        if (list >= 0 && settings >= 0) {
            // Whatever temporary files the kills left, loading picks up only the real ones.
            EXPECT_TRUE(contents.LoadsAs(folder, list, settings));
            ++seen[list];
        }
    }
    // Temporary files are hidden: a kill before the rename leaves one behind.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        leftovers += entry.path().filename().string().front() == '.' ? 1 : 0;
    }
    std::printf("kill test: %d kills, %d files checked, %d torn, %zu temporary files left\n", kills,
                checked, torn, leftovers);
    EXPECT_EQ(torn, 0);
    // Both contents came to be on the disk: the kills did interrupt a working writer.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

} // namespace
} // namespace murvel
