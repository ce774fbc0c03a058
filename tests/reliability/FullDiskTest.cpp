// A disk with no room left: every write fails, and the files written before survive whole.
#include "Contents.h"
#include "TestFolder.h"
#include "TmpfsMount.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;
constexpr std::size_t PAGE = 4096;

class FullDiskTest : public testing::Test {
protected:
    void SetUp() override {
        Disk_ = Dir_.Path() / "disk";
        Mount_ = std::make_unique<TmpfsMount>(Disk_, 128 * 1024);
        if (!Mount_->Mounted()) {
            GTEST_SKIP() << Mount_->Error();
        }
        OldList_ = FormatTaskList(QueueOf("old", 3, 30));
        OldSettings_ = SettingsFileWithNotes(6000);
        // The log ends a little before a page boundary, so that a line appended to it needs a
        // new page of the disk, and a short write would leave part of the line behind.
        OldLog_ = "2023/11/14 22:13:20 *** an earlier task\r\n";
        OldLog_.insert(0, PAGE - 20 - OldLog_.size(), '#');
        Dir_.Write("disk/data.txt", OldList_);
        Dir_.Write("disk/pamo.ini", OldSettings_);
        Dir_.Write("disk/log.txt", OldLog_);
        ASSERT_TRUE(Fill());
    }

    void TearDown() override { Mount_.reset(); }

    // Writes a filler file until the disk refuses another byte.
    bool Fill() const {
        const int fd = ::open((Disk_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        const std::string block(PAGE, 'f');
        for (std::size_t size = block.size(); size > 0;) {
            if (::write(fd, block.data(), size) < 0) {
                if (errno != ENOSPC) {
                    ::close(fd);
                    return false;
                }
                size /= 2;
            }
        }
        return ::close(fd) == 0;
    }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Disk_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    test::TestFolder Dir_;
    fs::path Disk_;
    std::unique_ptr<TmpfsMount> Mount_;
    std::string OldList_;
    std::string OldSettings_;
    std::string OldLog_;
};

TEST_F(FullDiskTest, WritesFailAndOldFilesSurviveWhole) {
    const TaskQueue big = QueueOf("big", MAX_TASKS, MAX_TASK_TEXT);
    TaskListState state;
    const std::set<std::string> before = Entries();
    const WorkFolder disk(Disk_);

    const FileResult list = SaveTaskList(big, disk, &state);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.Error().Code, ENOSPC);
    EXPECT_EQ(list.Error().File, "data.txt");
    const FileResult settings = SaveSettings(SettingsOf(3), disk, -7, 8);
    ASSERT_FALSE(settings);
    EXPECT_EQ(settings.Error().Code, ENOSPC);
    EXPECT_EQ(settings.Error().File, "pamo.ini");
    const std::string line(100, 'L');
    const FileResult logged = LogCompletion(disk, line, SOME_TIME);
    EXPECT_EQ(Dir_.Read("disk/data.txt"), OldList_);
    EXPECT_EQ(Dir_.Read("disk/pamo.ini"), OldSettings_);
    EXPECT_FALSE(state.Existed) << "a failed save must not record what it did not write";
    EXPECT_EQ(Entries(), before) << "a failed save must take its temporary file away";
    // The log holds whole lines only: the new one entire, or nothing of it.
    const std::optional<std::string> log = Dir_.Read("disk/log.txt");
    ASSERT_TRUE(log.has_value());
    if (logged) {
        EXPECT_EQ(log->substr(0, OldLog_.size()), OldLog_);
        EXPECT_EQ(log->size(), OldLog_.size() + 30 + line.size());
    } else {
        EXPECT_EQ(logged.Error().Code, ENOSPC);
        EXPECT_EQ(*log, OldLog_) << "part of a line was left in the log";
    }

    // With room again, the same writes go through: the failures were the disk's.
    fs::remove(Disk_ / "filler");
    EXPECT_TRUE(SaveTaskList(big, disk, &state));
    EXPECT_EQ(Dir_.Read("disk/data.txt"), FormatTaskList(big));
    EXPECT_TRUE(SaveSettings(SettingsOf(3), disk, -7, 8));
    Settings loaded;
    EXPECT_TRUE(LoadSettings(loaded, disk));
    Settings expected = SettingsOf(3);
    expected.Left = -7;
    expected.Top = 8;
    EXPECT_TRUE(SameSettings(loaded, expected));
}

TEST_F(FullDiskTest, SessionKeepsWhatItCouldNotSaveAndSavesItOnceThereIsRoom) {
    QueueSession session(Disk_, [] { return SOME_TIME; });
    ASSERT_TRUE(session.Start());
    const std::set<std::string> before = Entries();
    for (const char* text : {"added on a full disk", "and another"}) {
        const CommandOutcome added = session.Add(text);
        ASSERT_FALSE(added.Result);
        EXPECT_EQ(added.Result.Error().Code, ENOSPC);
    }
    EXPECT_TRUE(session.HasUnsaved());
    EXPECT_EQ(session.UnsavedTasks(),
              (std::vector<std::string>{"added on a full disk", "and another"}));
    // The new list does not fit: the finish is refused before its log line, the task stays
    // current, nothing else is written.
    const std::string shown = session.ComputeView().CurrentText;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const CommandOutcome done = session.Del(shown);
        ASSERT_FALSE(done.Result);
        EXPECT_EQ(done.Result.Error().File, TASK_LIST_FILE);
        EXPECT_EQ(done.Result.Error().Code, ENOSPC);
    }
    EXPECT_EQ(session.ComputeView().CurrentText, shown);
    EXPECT_EQ(Dir_.Read("disk/data.txt"), OldList_);
    EXPECT_EQ(Dir_.Read("disk/log.txt"), OldLog_);
    EXPECT_EQ(Entries(), before);

    // Room again: the next Sync saves both tasks, and the list's failure goes.
    fs::remove(Disk_ / "filler");
    EXPECT_TRUE(session.NeedsSync());
    ASSERT_TRUE(session.Sync().Result);
    EXPECT_FALSE(session.HasUnsaved());
    EXPECT_EQ(Dir_.Read("disk/data.txt"), OldList_ + "added on a full disk\r\nand another\r\n");
    EXPECT_TRUE(session.Failures().empty());
    ASSERT_TRUE(session.Del(shown).Result);
    EXPECT_TRUE(session.Failures().empty());
    EXPECT_EQ(Dir_.Read("disk/log.txt"), OldLog_ + CompletionLine(shown, SOME_TIME));
}

} // namespace
} // namespace murvel
