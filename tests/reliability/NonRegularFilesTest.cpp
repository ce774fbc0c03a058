// Files that are not plain files, and files too large to be a task list or settings: nothing
// blocks, nothing is read whole, nothing is replaced, and the failure says why.
#include "ChildProcess.h"
#include "TestFolder.h"
#include "files/FailureText.h"
#include "queue/CompletionLog.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t SOME_TIME = 1700000000;
const std::string LIST = "a\r\nb\r\n";
const std::string SETTINGS = "[SYSTEM]\r\nTransparent=200\r\n";
const std::string LOG = "2023/11/14 22:13:20 *** earlier\r\n";

enum class Kind { Fifo, LinkToDevZero, LinkToDevNull, TooLarge };

std::string KindName(Kind kind) {
    switch (kind) {
    case Kind::Fifo:
        return "Fifo";
    case Kind::LinkToDevZero:
        return "LinkToDevZero";
    case Kind::LinkToDevNull:
        return "LinkToDevNull";
    case Kind::TooLarge:
        break;
    }
    return "TooLarge";
}

std::string FileName(std::string_view file) {
    return file == TASK_LIST_FILE ? "TaskList" : file == SETTINGS_FILE ? "Settings" : "Log";
}

std::string Told(const FileResult& result) {
    return result ? "success" : FailureLine(result.Error(), "folder");
}

// What the file is, by its kind: the kind of node, the link's target, the size.
struct Node {
    mode_t Type = 0;
    std::string Target;
    off_t Size = 0;
    ino_t Inode = 0;

    bool operator==(const Node& other) const {
        return Type == other.Type && Target == other.Target && Size == other.Size &&
               Inode == other.Inode;
    }
};

Node NodeOf(const fs::path& path) {
    Node node;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        node.Type = st.st_mode & S_IFMT;
        node.Size = S_ISREG(st.st_mode) ? st.st_size : 0;
        node.Inode = st.st_ino;
    }
    std::error_code ec;
    node.Target = fs::read_symlink(path, ec).string();
    return node;
}

class SpecialFileTest : public testing::TestWithParam<std::tuple<std::string_view, Kind>> {
protected:
    void SetUp() override {
        // As root the commands run as an unprivileged user in a folder of its own, so that
        // even a fault could not replace a device of the system.
        ASSERT_EQ(::chmod(Dir_.Path().c_str(), 0755), 0);
        Folder_ = Dir_.Path() / "work";
        fs::create_directory(Folder_);
        Dir_.Write("work/data.txt", LIST);
        Dir_.Write("work/pamo.ini", SETTINGS);
        Dir_.Write("work/log.txt", LOG);
        const fs::path path = Folder_ / std::get<0>(GetParam());
        fs::remove(path);
        switch (std::get<1>(GetParam())) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
            break;
        case Kind::LinkToDevZero:
            fs::create_symlink("/dev/zero", path);
            break;
        case Kind::LinkToDevNull:
            fs::create_symlink("/dev/null", path);
            break;
        case Kind::TooLarge: {
            // Sparse: one byte over the limit costs no disk.
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(MAX_FILE_BYTES) + 1), 0);
            ::close(fd);
            break;
        }
        }
        if (IsRoot()) {
            for (const auto& entry : fs::directory_iterator(Folder_)) {
                ASSERT_EQ(::lchown(entry.path().c_str(), NOBODY, NOBODY), 0);
            }
            ASSERT_EQ(::chown(Folder_.c_str(), NOBODY, NOBODY), 0);
        }
        Before_ = NodeOf(path);
    }

    test::TestFolder Dir_;
    fs::path Folder_;
    Node Before_;
};

TEST_P(SpecialFileTest, RefusedWithoutBlockingAndLeftAsItWas) {
    const std::string_view file = std::get<0>(GetParam());
    const Kind kind = std::get<1>(GetParam());
    const FileFault fault = kind == Kind::TooLarge ? FileFault::TooLarge : FileFault::NotRegular;
    const fs::path folder = Folder_;
    const auto commands = [&] {
        Findings found;
        // The refused file's failure; every other operation must succeed.
        const auto expect = [&](const FileResult& result, std::string_view of, FileAction action,
                                const std::string& step) {
            // Only reads are bounded: a log of any size is appended to.
            if (of != file || (of == COMPLETION_LOG_FILE && kind == Kind::TooLarge)) {
                found.Expect(static_cast<bool>(result), step + ": " + Told(result));
                return;
            }
            found.Expect(!result && result.Error().Fault == fault &&
                             result.Error().Action == action && result.Error().File == of,
                         step + " should fail with the fault on " + std::string(of) + ": " +
                             Told(result));
        };
        QueueSession session(folder, [] { return SOME_TIME; });
        Settings settings;
        expect(session.LoadSettings(settings), SETTINGS_FILE, FileAction::Read, "LoadSettings");
        found.Expect(settings.Transparent == (file == SETTINGS_FILE ? 255 : 200),
                     "settings read from a file that was refused");
        expect(session.Start(), TASK_LIST_FILE, FileAction::Read, "Start");
        expect(session.Add("new").Result, TASK_LIST_FILE, FileAction::Read, "Add");
        found.Expect(session.UnsavedTasks().size() == (file == TASK_LIST_FILE ? 1u : 0u),
                     "the added task is not kept in memory");
        // Del checks the list under the lock before it logs: a list it cannot read stops it.
        const std::string shown = session.ComputeView().CurrentText;
        const bool listRefused = file == TASK_LIST_FILE;
        expect(session.Del(shown).Result, listRefused ? TASK_LIST_FILE : COMPLETION_LOG_FILE,
               listRefused ? FileAction::Read : FileAction::Append, "Del");
        const bool finished =
            file == SETTINGS_FILE || (file == COMPLETION_LOG_FILE && kind == Kind::TooLarge);
        found.Expect(finished != (session.ComputeView().CurrentText == shown),
                     finished ? "Del did not finish the task" : "Del finished an unlogged task");
        expect(session.SaveSettings(settings, 1, 2), SETTINGS_FILE, FileAction::Write,
               "SaveSettings");
        return found.Text();
    };
    EXPECT_EQ(RunInChild(commands, 20, IsRoot() ? std::optional<uid_t>(NOBODY) : std::nullopt), "");

    Node after = NodeOf(Folder_ / file);
    if (file == COMPLETION_LOG_FILE && kind == Kind::TooLarge) {
        const Timestamp stamp = MakeTimestamp(SOME_TIME);
        after.Size -= static_cast<off_t>(std::string(stamp.Date).size() + 1 +
                                         std::string(stamp.Time).size() + 5 + 3);
    }
    EXPECT_EQ(after, Before_) << "the refused file was replaced or changed";
    if (kind == Kind::LinkToDevNull) {
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
    EXPECT_FALSE(fs::exists(Folder_ / (std::string(file) + ".bak")));
    if (file == TASK_LIST_FILE) {
        EXPECT_EQ(Dir_.Read("work/log.txt"), LOG) << "Del logged a task it could not check";
    }
    if (file == COMPLETION_LOG_FILE && kind != Kind::TooLarge) {
        EXPECT_EQ(Dir_.Read("work/data.txt"), LIST + "new\r\n") << "Del removed an unlogged task";
    }
    if (file == SETTINGS_FILE || (file == COMPLETION_LOG_FILE && kind == Kind::TooLarge)) {
        EXPECT_EQ(Dir_.Read("work/data.txt"), "b\r\nnew\r\n");
    }
    std::size_t temporary = 0;
    for (const auto& entry : fs::directory_iterator(Folder_)) {
        temporary += entry.path().filename().string().front() == '.' ? 1 : 0;
    }
    EXPECT_EQ(temporary, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, SpecialFileTest,
                         testing::Combine(testing::Values(TASK_LIST_FILE, COMPLETION_LOG_FILE,
                                                          SETTINGS_FILE),
                                          testing::Values(Kind::Fifo, Kind::LinkToDevZero,
                                                          Kind::LinkToDevNull, Kind::TooLarge)),
                         [](const auto& info) {
                             return FileName(std::get<0>(info.param)) +
                                    KindName(std::get<1>(info.param));
                         });

TEST(TooLargeTest, ListOfExactlyTheLimitStillLoads) {
    const test::TestFolder dir;
    const fs::path path = dir.Path() / TASK_LIST_FILE;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "a\r\n", 3), 3);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(MAX_FILE_BYTES)), 0);
    ::close(fd);
    TaskQueue queue;
    queue.Clear();
    ASSERT_TRUE(LoadTaskList(queue, WorkFolder(dir.Path())));
    EXPECT_EQ(queue.SlotText(0), "a");
}

} // namespace
} // namespace murvel
