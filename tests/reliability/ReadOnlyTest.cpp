// Writes refused by the file or the folder: the old file stays byte for byte, the state in
// memory still matches it, and the failure returned names the file, the action and the reason.
#include "Contents.h"
#include "TestFolder.h"
#include "TmpfsMount.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;

enum class Write { TaskList, Log, Settings };

// One write of the given kind into dir and its result.
FileResult Try(Write write, const WorkFolder& dir, TaskListState* state) {
    const TaskQueue queue = QueueOf("new", 5, 40);
    switch (write) {
    case Write::TaskList:
        return SaveTaskList(queue, dir, state);
    case Write::Log:
        return LogCompletion(dir, "finished task", SOME_TIME);
    case Write::Settings:
        break;
    }
    return SaveSettings(SettingsOf(7), dir, 10, 20);
}

FileAction ActionOf(Write write) {
    return write == Write::Log ? FileAction::Append : FileAction::Write;
}

std::string FileOf(Write write) {
    switch (write) {
    case Write::TaskList:
        return std::string(TASK_LIST_FILE);
    case Write::Log:
        return std::string(COMPLETION_LOG_FILE);
    case Write::Settings:
        break;
    }
    return std::string(SETTINGS_FILE);
}

// Contents with something to lose: a task list with lines beyond the 128th, a log with lines,
// a settings file with a user's section.
std::string OriginalOf(Write write) {
    switch (write) {
    case Write::TaskList: {
        std::string list;
        for (int i = 0; i < 140; ++i) {
            list += "old task " + std::to_string(i) + "\r\n";
        }
        return list;
    }
    case Write::Log:
        return "2023/11/14 22:13:20 *** an earlier task\r\n";
    case Write::Settings:
        break;
    }
    return SettingsFileWithNotes(2000);
}

std::string Name(Write write) {
    return write == Write::TaskList ? "TaskList" : write == Write::Log ? "Log" : "Settings";
}

void PrintTo(Write write, std::ostream* out) {
    *out << Name(write);
}

// Permission bits of a file, printed in octal.
struct Mode {
    fs::perms Bits;
};

std::string Octal(Mode mode) {
    const auto bits = static_cast<unsigned>(mode.Bits);
    return std::to_string(bits >> 6) + std::to_string((bits >> 3) & 7) + std::to_string(bits & 7);
}

void PrintTo(Mode mode, std::ostream* out) {
    *out << Octal(mode);
}

class ReadOnlyFileTest : public testing::TestWithParam<std::tuple<Write, Mode>> {};

TEST_P(ReadOnlyFileTest, RefusedAndLeftAsItWas) {
    const Write write = std::get<0>(GetParam());
    const fs::perms mode = std::get<1>(GetParam()).Bits;
    const test::TestFolder dir;
    const std::string name = FileOf(write);
    const std::string original = OriginalOf(write);
    dir.Write(name, original);
    TaskQueue loaded;
    loaded.Clear();
    TaskListState state;
    const WorkFolder folder(dir.Path());
    ASSERT_TRUE(LoadTaskList(loaded, folder, &state));
    const TaskListState before = state;
    fs::permissions(dir.Path() / name, mode);

    const FileResult result = Try(write, folder, &state);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, ActionOf(write));
    EXPECT_EQ(result.Error().File, name);
    EXPECT_EQ(result.Error().Code, EACCES);
    EXPECT_EQ(fs::status(dir.Path() / name).permissions(), mode);
    fs::permissions(dir.Path() / name, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(dir.Read(name), original);
    EXPECT_EQ(state.Tail, before.Tail);
    EXPECT_EQ(state.Fingerprint, before.Fingerprint);
    EXPECT_FALSE(TaskListChanged(folder, state));
}

INSTANTIATE_TEST_SUITE_P(
    NoWriteBit, ReadOnlyFileTest,
    testing::Combine(testing::Values(Write::TaskList, Write::Log, Write::Settings),
                     testing::Values(Mode{fs::perms(0444)}, Mode{fs::perms(0400)},
                                     Mode{fs::perms(0000)})),
    [](const auto& info) {
        return Name(std::get<0>(info.param)) + "Mode" + Octal(std::get<1>(info.param));
    });

// A folder nothing can be created in: a read-only mount as root (who ignores permission bits),
// a folder without write permission otherwise.
class ReadOnlyFolderTest : public testing::TestWithParam<Write> {
protected:
    void SetUp() override {
        Folder_ = Dir_.Path() / "folder";
        if (::geteuid() == 0) {
            Mount_ = std::make_unique<TmpfsMount>(Folder_, 1 << 20);
            if (!Mount_->Mounted()) {
                GTEST_SKIP() << Mount_->Error();
            }
        } else {
            fs::create_directory(Folder_);
        }
        for (const Write write : {Write::TaskList, Write::Settings}) {
            Dir_.Write("folder/" + FileOf(write), OriginalOf(write));
        }
        if (Mount_) {
            ASSERT_TRUE(Mount_->MakeReadOnly()) << Mount_->Error();
        } else {
            fs::permissions(Folder_, fs::perms(0555));
        }
    }

    void TearDown() override { Mount_.reset(); }

    test::TestFolder Dir_;
    fs::path Folder_;
    std::unique_ptr<TmpfsMount> Mount_;
};

TEST_P(ReadOnlyFolderTest, RefusedAndLeftAsItWas) {
    const Write write = GetParam();
    TaskQueue loaded;
    loaded.Clear();
    TaskListState state;
    const WorkFolder folder(Folder_);
    ASSERT_TRUE(LoadTaskList(loaded, folder, &state));

    const FileResult result = Try(write, folder, &state);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, ActionOf(write));
    EXPECT_EQ(result.Error().File, FileOf(write));
    EXPECT_EQ(result.Error().Code, Mount_ ? EROFS : EACCES);
    if (write == Write::Log) {
        EXPECT_FALSE(fs::exists(Folder_ / COMPLETION_LOG_FILE));
    } else {
        EXPECT_EQ(Dir_.Read("folder/" + FileOf(write)), OriginalOf(write));
    }
    EXPECT_FALSE(TaskListChanged(folder, state));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder_)) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "nothing may be left in the folder";
}

INSTANTIATE_TEST_SUITE_P(Folder, ReadOnlyFolderTest,
                         testing::Values(Write::TaskList, Write::Log, Write::Settings),
                         [](const auto& info) { return Name(info.param); });

} // namespace
} // namespace murvel
