// What the Windows file layer promises beyond the shared suite: a rewrite waits for a file that
// another program holds open for a moment, and lines appended by two instances never mix.
#include "files/FileAccess.h"
#include "files/WorkFolder.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace murvel {
namespace {

using test::CountFilesStartingWith;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

TEST(ReplaceFolderFileWin, WaitsForAFileHeldOpenByAnotherProgram) {
    TestFolder folder;
    const auto path = folder / "data.txt";
    WriteBytes(path, "old\r\n");
    // Open without sharing, as an editor or a scanner may hold it.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WorkFolder work(folder.Path());
    auto save = std::async(std::launch::async,
                           [&] { return ReplaceFolderFile(work, "data.txt", "new\r\n"); });
    // The new content stands ready beside the file: the rewrite is now at the held file.
    while (CountFilesStartingWith(folder.Path(), ".data.txt") == 0 &&
           save.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        std::this_thread::yield();
    }
    CloseHandle(held);
    const FileResult result = save.get();
    EXPECT_TRUE(result) << (result ? "" : result.Error().Reason);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

// Held for longer than the rewrite waits: the wait ends, and the rewrite fails with the reason
// and leaves the file and the folder as they were.
TEST(ReplaceFolderFileWin, GivesUpOnAFileHeldOpenForLongerThanItWaits) {
    TestFolder folder;
    const auto path = folder / "data.txt";
    WriteBytes(path, "old\r\n");
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WorkFolder work(folder.Path());
    const FileResult result = ReplaceFolderFile(work, "data.txt", "new\r\n", true);
    CloseHandle(held);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Write);
    EXPECT_EQ(result.Error().Code, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(result.Error().Reason, test::SystemReason(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(CountFilesStartingWith(folder.Path(), ".data.txt"), 0);
}

// Each writer as an instance of its own, with its own folder handle and the folder's lock
// around each append, as the session appends. (Under Wine 8 appends without the lock lose
// lines: its append-only handles do not append atomically.)
TEST(AppendFolderFileWin, LinesOfTwoInstancesNeverMix) {
    TestFolder folder;
    constexpr int LINES = 2000;
    std::atomic<int> failures{0};
    const auto writer = [&](char tag) {
        const WorkFolder work(folder.Path());
        for (int i = 0; i < LINES; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%c %05d the same length for every line\r\n", tag, i);
            if (!work.Lock()) {
                ++failures;
                continue;
            }
            if (!AppendFolderFile(work, "log.txt", line)) {
                ++failures;
            }
            work.Unlock();
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    std::istringstream lines(ReadBytes(folder / "log.txt"));
    int next[2] = {0, 0};
    int intact = 0;
    for (std::string line; std::getline(lines, line);) {
        char tag = 0;
        int number = -1;
        char rest[64] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%c %05d %63[^\r]", &tag, &number, rest), 3) << line;
        ASSERT_TRUE(tag == 'a' || tag == 'b') << line;
        EXPECT_EQ(std::string(rest), "the same length for every line") << line;
        // Each writer's lines in its own order.
        EXPECT_EQ(number, next[tag - 'a']++) << line;
        ++intact;
    }
    EXPECT_EQ(intact, 2 * LINES);
}

} // namespace
} // namespace murvel
