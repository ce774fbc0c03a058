// Start-up on huge files: a 10 MB task list with a million lines and a 1 MB line, and a
// settings file of random bytes. Only the outcome is checked; the time is a benchmark's.
#include "BigFiles.h"
#include "Contents.h"
#include "TestFolder.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

namespace murvel {
namespace {

TEST(BigFilesTest, MillionLinesLoadIntoTheQueueAndTheTail) {
    const test::TestFolder dir;
    WriteBigTaskList(dir.Path());
    const WorkFolder folder(dir.Path());
    TaskQueue queue;
    queue.Clear();
    TaskListState state;
    ASSERT_TRUE(LoadTaskList(queue, folder, &state));

    for (int k = 0; k < MAX_TASKS; ++k) {
        ASSERT_LE(queue.SlotText(k).size(), MAX_TASK_TEXT) << "slot " << k;
        if (k != LONG_LINE_AT) {
            EXPECT_EQ(queue.SlotText(k), BigListLine(k));
        }
    }
    // 512 bytes hold 170 whole three-byte characters.
    EXPECT_EQ(queue.SlotText(LONG_LINE_AT), BigListLine(LONG_LINE_AT).substr(0, 510));
    ASSERT_EQ(state.Tail.size(), static_cast<std::size_t>(BIG_LIST_LINES - MAX_TASKS));
    EXPECT_EQ(state.Tail.front(), BigListLine(MAX_TASKS));
    EXPECT_EQ(state.Tail.back(), BigListLine(BIG_LIST_LINES - 1));
    EXPECT_FALSE(TaskListChanged(folder, state));
}

TEST(BigFilesTest, RandomSettingsFileLoadsAndTakesTheSevenKeys) {
    const test::TestFolder dir;
    WriteRandomSettings(dir.Path());
    const WorkFolder folder(dir.Path());
    Settings loaded;
    EXPECT_TRUE(LoadSettings(loaded, folder));

    const Settings written = SettingsOf(5);
    ASSERT_TRUE(SaveSettings(written, folder, written.Left, written.Top));
    EXPECT_TRUE(LoadSettings(loaded, folder));
    EXPECT_TRUE(SameSettings(loaded, written));
    EXPECT_GE(dir.Read(SETTINGS_FILE)->size(), RANDOM_SETTINGS_BYTES);
}

} // namespace
} // namespace murvel
