// The working folder renamed, moved or deleted while the program runs: every command keeps
// using the folder it opened at start-up, and a folder that is gone is never written to.
#include "TestFolder.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;

std::string EightTasks() {
    std::string list;
    for (int i = 0; i < 8; ++i) {
        list += "task " + std::to_string(i) + "\r\n";
    }
    return list;
}

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class FolderMoveTest : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(Dir_.Path() / "parent" / "tasks");
        Dir_.Write("parent/tasks/data.txt", EightTasks());
        Session_ = std::make_unique<QueueSession>(Dir_.Path() / "parent" / "tasks",
                                                  [] { return SOME_TIME; });
        ASSERT_TRUE(Session_->Start());
        ASSERT_EQ(Session_->ComputeView().Count, 8);
    }

    // Two commands in the folder, wherever it now is: an Add, then a Del of "task 0".
    void ExpectCommandsWorkIn(const fs::path& now) {
        EXPECT_EQ(Session_->Folder().CurrentPath(), fs::canonical(now));
        const CommandOutcome added = Session_->Add("new");
        ASSERT_TRUE(added.Result) << FailureOf(added);
        EXPECT_EQ(Dir_.Read(fs::relative(now / "data.txt", Dir_.Path()).string()),
                  EightTasks() + "new\r\n");
        const CommandOutcome done = Session_->Del(Session_->ComputeView().CurrentText);
        ASSERT_TRUE(done.Result) << FailureOf(done);
        EXPECT_EQ(Dir_.Read(fs::relative(now / "data.txt", Dir_.Path()).string()),
                  EightTasks().substr(8) + "new\r\n");
        EXPECT_TRUE(fs::exists(now / "log.txt"));
        EXPECT_TRUE(Session_->Failures().empty());
    }

    static std::string FailureOf(const CommandOutcome& outcome) {
        return outcome.Result ? ""
                              : outcome.Result.Error().File + " " + outcome.Result.Error().Reason;
    }

    test::TestFolder Dir_;
    std::unique_ptr<QueueSession> Session_;
};

TEST_F(FolderMoveTest, RenamedFolderKeepsWorkingUnderItsNewName) {
    fs::rename(Dir_.Path() / "parent" / "tasks", Dir_.Path() / "parent" / "tasks-renamed");
    ExpectCommandsWorkIn(Dir_.Path() / "parent" / "tasks-renamed");
    EXPECT_FALSE(fs::exists(Dir_.Path() / "parent" / "tasks"));
}

TEST_F(FolderMoveTest, RenamedParentKeepsWorking) {
    fs::rename(Dir_.Path() / "parent", Dir_.Path() / "moved");
    ExpectCommandsWorkIn(Dir_.Path() / "moved" / "tasks");
    EXPECT_FALSE(fs::exists(Dir_.Path() / "parent"));
}

TEST_F(FolderMoveTest, FolderMovedElsewhereAndAnotherPutInItsPlace) {
    // The old path now names a different folder: the commands stay with the one opened.
    fs::rename(Dir_.Path() / "parent" / "tasks", Dir_.Path() / "tasks-moved");
    fs::create_directory(Dir_.Path() / "parent" / "tasks");
    Dir_.Write("parent/tasks/data.txt", "someone else's\r\n");
    ExpectCommandsWorkIn(Dir_.Path() / "tasks-moved");
    EXPECT_EQ(Dir_.Read("parent/tasks/data.txt"), "someone else's\r\n");
    EXPECT_EQ(Entries(Dir_.Path() / "parent" / "tasks"), std::set<std::string>{"data.txt"});
}

TEST_F(FolderMoveTest, DeletedFolderIsNeverWrittenNotEvenOneRecreatedInItsPlace) {
    const fs::path folder = Dir_.Path() / "parent" / "tasks";
    fs::remove_all(folder);
    // A sync tool puts the folder back, with the list as it last knew it.
    fs::create_directory(folder);
    Dir_.Write("parent/tasks/data.txt", "task 0\r\n");

    const CommandOutcome added = Session_->Add("new");
    ASSERT_FALSE(added.Result);
    EXPECT_EQ(added.Result.Error().Fault, FileFault::FolderGone);
    EXPECT_EQ(Session_->UnsavedTasks(), std::vector<std::string>{"new"});
    EXPECT_EQ(Session_->ComputeView().Count, 9) << "the tasks must stay in memory";

    const std::string shown = Session_->ComputeView().CurrentText;
    const CommandOutcome done = Session_->Del(shown);
    ASSERT_FALSE(done.Result);
    EXPECT_EQ(done.Result.Error().Fault, FileFault::FolderGone);
    EXPECT_EQ(Session_->ComputeView().CurrentText, shown);

    const CommandOutcome synced = Session_->Sync();
    ASSERT_FALSE(synced.Result);
    EXPECT_EQ(synced.Result.Error().Fault, FileFault::FolderGone);
    Settings settings;
    const FileResult saved = Session_->SaveSettings(settings, 1, 2);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Error().Fault, FileFault::FolderGone);

    EXPECT_FALSE(Session_->Failures().empty());
    EXPECT_TRUE(Session_->NeedsSync());
    EXPECT_EQ(Dir_.Read("parent/tasks/data.txt"), "task 0\r\n");
    EXPECT_EQ(Entries(folder), std::set<std::string>{"data.txt"});
}

} // namespace
} // namespace murvel
