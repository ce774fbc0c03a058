// An instance killed at random moments of Add and Del, as the task manager or a crash ends
// it, here as another process on this platform's own file calls: after every kill data.txt is
// there, and the next start leaves no temporary file behind.
#include "PeerProcess.h"
#include "TestFolder.h"
#include "files/FolderLeftovers.h"
#include "queue/LeftoverTidy.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>

namespace murvel {
namespace {

namespace fs = std::filesystem;
using test::PeerProcess;
using test::TestFolder;

constexpr int KILLS = 120;

// Every file of the folder the program may have left half-way: its temporaries and the old
// files the system's replace moves aside.
int Temporaries(const TestFolder& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        const bool systemMove = name.size() >= 7 && (name[0] == 'r' || name[0] == 'R') &&
                                (name[1] == 'f' || name[1] == 'F') &&
                                name.substr(name.size() - 4) == ".tmp";
        count += TemporaryFor(name) || systemMove ? 1 : 0;
    }
    return count;
}

TEST(SessionKill, ListIsNeverMissingAndTheNextStartLeavesNoTemporaryFile) {
    const TestFolder dir;
    dir.Write("data.txt", "first\r\nsecond\r\nthird\r\n");
    const fs::path peer = PeerProcess::BesideThisProgram("session_kill_peer");

    // How long one Add and Del take here, to spread the kills over them.
    std::chrono::microseconds cycle{0};
    {
        PeerProcess probe(peer);
        ASSERT_TRUE(probe.Started());
        ASSERT_EQ(probe.Ask(dir.Path().u8string()), "started");
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(probe.Read(), "added");
            ASSERT_EQ(probe.Read(), "done");
        }
        cycle = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start) /
                20;
        probe.Kill();
    }
    std::mt19937 random(std::random_device{}());
    const unsigned seed = random();
    random.seed(seed);
    std::uniform_int_distribution<int> linesFirst(0, 3);
    std::uniform_int_distribution<long> delay(0, 2 * static_cast<long>(cycle.count()) + 1);

    int missing = 0;
    int leftAfterKill = 0;
    int leftAfterStart = 0;
    int recovered = 0;
    for (int round = 0; round < KILLS; ++round) {
        {
            PeerProcess instance(peer);
            ASSERT_TRUE(instance.Started());
            ASSERT_EQ(instance.Ask(dir.Path().u8string()), "started") << "round " << round;
            for (int n = linesFirst(random); n > 0; --n) {
                const std::string line = instance.Read();
                ASSERT_TRUE(line == "added" || line == "done") << line;
            }
            // The moment of the kill, anywhere in the next two commands.
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            instance.Kill();
        }
        const bool there = fs::exists(dir / "data.txt");
        missing += there ? 0 : 1;
        EXPECT_TRUE(there) << "data.txt missing after kill " << round << " (seed " << seed << ")";
        leftAfterKill += Temporaries(dir);

        // The next start, a minute on, where only the age tells a leftover. A second more: a
        // file's time stamp may run a moment ahead of time() and so into the next second.
        QueueSession next(dir.Path(),
                          [] { return std::time(nullptr) + LeftoverTidy::MIN_AGE_SECONDS + 1; });
        ASSERT_TRUE(next.Start());
        recovered += next.RecoveredFrom().empty() ? 0 : 1;
        const int left = Temporaries(dir);
        leftAfterStart += left;
        EXPECT_EQ(left, 0) << "after kill " << round << " (seed " << seed << ")";
        EXPECT_NE(next.CurrentText(), "") << "the list lost its tasks after kill " << round;
    }
    std::printf("session kill test: %d kills (seed %u), data.txt missing %d times, recovered %d "
                "times, %d temporary files left by the kills, %d after the next start\n",
                KILLS, seed, missing, recovered, leftAfterKill, leftAfterStart);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(leftAfterStart, 0);
}

} // namespace
} // namespace murvel
