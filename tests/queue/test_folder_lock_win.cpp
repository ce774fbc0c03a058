// The folder's lock on Windows, a lock on a hidden file in the folder, between processes: the
// second instance (FolderLockHolder, beside this program) waits for it, gets it once the first
// lets it go or dies, and a folder the user may only read still loads.
#include "queue/FileAccess.h"
#include "queue/QueueSession.h"
#include "queue/WorkFolder.h"

#include "TestFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace murvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

// Long enough never to run out on a loaded machine; what the tests wait for is an event.
constexpr milliseconds PATIENT{30000};

std::wstring HolderProgram() {
    std::wstring self(MAX_PATH, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    self.resize(n);
    return (fs::path(self).parent_path() / L"FolderLockHolder.exe").wstring();
}

// A FolderLockHolder process on folder, spoken to through its standard input and output.
class Instance final {
public:
    Instance(const fs::path& folder, const std::wstring& args) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = nullptr;
        HANDLE childOut = nullptr;
        if (!CreatePipe(&Out_, &childOut, &inherit, 0) ||
            !CreatePipe(&childIn, &In_, &inherit, 0)) {
            ADD_FAILURE() << "CreatePipe: " << GetLastError();
            return;
        }
        SetHandleInformation(Out_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(In_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        std::wstring command =
            L"\"" + HolderProgram() + L"\" \"" + folder.wstring() + L"\" " + args;
        PROCESS_INFORMATION info{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &info)) {
            Process_ = info.hProcess;
            CloseHandle(info.hThread);
        } else {
            ADD_FAILURE() << "cannot start FolderLockHolder: " << GetLastError();
        }
        CloseHandle(childIn);
        CloseHandle(childOut);
    }
    ~Instance() {
        if (Process_ != nullptr) {
            Kill();
            CloseHandle(Process_);
        }
        CloseHandle(In_);
        CloseHandle(Out_);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    /** The instance's next line, "<ended>" once it has ended. */
    std::string ReadLine() {
        std::string line;
        char c = 0;
        DWORD n = 0;
        while (ReadFile(Out_, &c, 1, &n, nullptr) && n == 1) {
            if (c == '\n') {
                return line;
            }
            if (c != '\r') {
                line += c;
            }
        }
        return line.empty() ? "<ended>" : line;
    }
    void Send(const std::string& line) {
        const std::string bytes = line + "\n";
        DWORD n = 0;
        ASSERT_TRUE(WriteFile(In_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
    }
    /** Ends the process as a crash or the task manager would, and waits until it is gone. */
    void Kill() {
        TerminateProcess(Process_, 9);
        WaitForSingleObject(Process_, INFINITE);
    }
    /** Closes its input and waits for it to end; its exit code. */
    DWORD Wait() {
        CloseHandle(In_);
        In_ = nullptr;
        WaitForSingleObject(Process_, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(Process_, &code);
        return code;
    }

private:
    HANDLE Process_ = nullptr;
    HANDLE In_ = nullptr;
    HANDLE Out_ = nullptr;
};

void ExpectBusy(const FileResult& result) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Lock);
    EXPECT_EQ(result.Error().Fault, FileFault::LockBusy);
    EXPECT_EQ(result.Error().Code, 0);
}

TEST(FolderLockWin, SecondProcessWaitsWhileTheFirstHoldsItAndGetsItOnRelease) {
    TestFolder folder;
    Instance holder(folder.Path(), L"hold");
    ASSERT_EQ(holder.ReadLine(), "held");
    const WorkFolder work(folder.Path());
    ExpectBusy(work.Lock(milliseconds(0)));
    holder.Send("release");
    // Had only once the holder has let it go, so after the line it wrote while holding it.
    ASSERT_TRUE(work.Lock(PATIENT));
    EXPECT_EQ(ReadBytes(folder / "order.txt"), "holder\r\n");
    EXPECT_TRUE(AppendFolderFile(work, "order.txt", "second\r\n"));
    work.Unlock();
    EXPECT_EQ(holder.ReadLine(), "released");
    EXPECT_EQ(ReadBytes(folder / "order.txt"), "holder\r\nsecond\r\n");
}

TEST(FolderLockWin, TwoProcessesCountingUnderItLoseNoCount) {
    TestFolder folder;
    Instance a(folder.Path(), L"count 150");
    Instance b(folder.Path(), L"count 150");
    EXPECT_EQ(a.Wait(), 0u);
    EXPECT_EQ(b.Wait(), 0u);
    EXPECT_EQ(ReadBytes(folder / "count.txt"), "300\r\n");
}

TEST(FolderLockWin, HolderKilledWhileHoldingItLeavesItFree) {
    TestFolder folder;
    Instance holder(folder.Path(), L"hold");
    ASSERT_EQ(holder.ReadLine(), "held");
    const WorkFolder work(folder.Path());
    ExpectBusy(work.Lock(milliseconds(0)));
    holder.Kill();
    // The bounded wait of the real commands is enough: the lock went with the process.
    EXPECT_TRUE(work.Lock());
    work.Unlock();
}

// However long it waited, a Lock that ran out took nothing: the next one takes the lock itself.
class LockTimeoutWin : public testing::TestWithParam<int> {};

TEST_P(LockTimeoutWin, GivesLockBusyAndTakesNothing) {
    TestFolder folder;
    Instance holder(folder.Path(), L"hold");
    ASSERT_EQ(holder.ReadLine(), "held");
    const WorkFolder work(folder.Path());
    ExpectBusy(work.Lock(milliseconds(GetParam())));
    holder.Send("release");
    ASSERT_EQ(holder.ReadLine(), "released");
    ASSERT_TRUE(work.Lock(milliseconds(0)));
    const WorkFolder other(folder.Path());
    ExpectBusy(other.Lock(milliseconds(0)));
    work.Unlock();
    EXPECT_TRUE(other.Lock(milliseconds(0)));
    other.Unlock();
}

INSTANTIATE_TEST_SUITE_P(Waits, LockTimeoutWin, testing::Values(0, 50, 300),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

TEST(LockFileWin, MadeHiddenByTheFirstWriteAndLeftInTheFolder) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    const fs::path lock = folder / LOCK_FILE;
    EXPECT_FALSE(fs::exists(lock)) << "loading writes nothing";
    ASSERT_TRUE(session.Add("b").Result);
    const DWORD attributes = GetFileAttributesW(lock.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(fs::file_size(lock), 0u);
    // Reused by the next command, which is not held out by the one before.
    ASSERT_TRUE(session.Add("c").Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\nc\r\n");
    EXPECT_TRUE(fs::exists(lock));
}

TEST(LockFileWin, ReadOnlyLockFileStillOrders) {
    TestFolder folder;
    const fs::path lock = folder / LOCK_FILE;
    WriteBytes(lock, "");
    ASSERT_TRUE(SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_READONLY));
    const WorkFolder first(folder.Path());
    const WorkFolder second(folder.Path());
    ASSERT_TRUE(first.Lock(milliseconds(0)));
    ExpectBusy(second.Lock(milliseconds(0)));
    first.Unlock();
    EXPECT_TRUE(second.Lock(milliseconds(0)));
    second.Unlock();
    SetFileAttributesW(lock.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(LockFileWin, FolderInItsPlaceFailsTheCommandWithTheSystemsReason) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    fs::create_directory(folder / LOCK_FILE);
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    const CommandOutcome added = session.Add("b");
    ASSERT_FALSE(added.Result);
    const FileError& error = added.Result.Error();
    EXPECT_EQ(error.Action, FileAction::Lock);
    EXPECT_EQ(error.File, "data.txt");
    EXPECT_EQ(error.Fault, FileFault::System);
    EXPECT_EQ(error.Code, test::ACCESS_DENIED);
    EXPECT_EQ(error.Reason, test::SystemReason(test::ACCESS_DENIED));
    EXPECT_EQ(session.UnsavedTasks(), std::vector<std::string>{"b"});
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

// Windows keeps up with the rename and the command works in the folder under its new name;
// Wine still reports the old path, and the folder counts as gone. The new folder at the old
// path gets nothing either way, the lock file included.
TEST(LockFileWin, NoneInANewFolderMadeWhereTheRenamedOneWas) {
    TestFolder folder;
    const fs::path sub = folder / "work";
    const fs::path moved = folder / "moved";
    fs::create_directory(sub);
    WriteBytes(sub / "data.txt", "a\r\n");
    QueueSession session(sub);
    ASSERT_TRUE(session.Start());
    fs::rename(sub, moved);
    fs::create_directory(sub);
    const CommandOutcome added = session.Add("b");
    EXPECT_TRUE(fs::is_empty(sub)) << "nothing may be written into the new folder";
    if (added.Result) {
        EXPECT_EQ(ReadBytes(moved / "data.txt"), "a\r\nb\r\n");
        EXPECT_TRUE(fs::exists(moved / LOCK_FILE));
    } else {
        EXPECT_EQ(added.Result.Error().Fault, FileFault::FolderGone);
        EXPECT_EQ(ReadBytes(moved / "data.txt"), "a\r\n");
    }
}

// A folder on a disk mounted read-only, made by read_only_folder_win.sh: "bare" holds
// data.txt, "locked" also a lock file made before the disk became read-only.
fs::path ReadOnlyFolder(const char* name) {
    const char* root = std::getenv("MURVEL_READ_ONLY_FOLDER");
    return root == nullptr ? fs::path() : fs::path(root) / name;
}

TEST(ReadOnlyFolderWin, LoadsAndRefusesTheRewriteWithTheSystemsReason) {
    const fs::path path = ReadOnlyFolder("bare");
    if (path.empty()) {
        GTEST_SKIP() << "run by read_only_folder_win.sh";
    }
    QueueSession session(path);
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Queue().SlotText(0), "one");
    EXPECT_EQ(session.Queue().SlotText(1), "two");
    // Reading under the lock as well: nothing changed, nothing to save.
    EXPECT_TRUE(session.Sync().Result);
    const CommandOutcome added = session.Add("three");
    ASSERT_FALSE(added.Result);
    const FileError& error = added.Result.Error();
    EXPECT_EQ(error.Action, FileAction::Write);
    EXPECT_EQ(error.File, "data.txt");
    EXPECT_EQ(error.Fault, FileFault::System);
    EXPECT_NE(error.Code, 0);
    EXPECT_EQ(error.Reason, test::SystemReason(error.Code));
    EXPECT_EQ(session.UnsavedTasks(), std::vector<std::string>{"three"});
    EXPECT_EQ(ReadBytes(path / "data.txt"), "one\r\ntwo\r\n");
    EXPECT_FALSE(fs::exists(path / LOCK_FILE));
}

TEST(ReadOnlyFolderWin, LockFileMadeByAWriterStillOrdersTheReaders) {
    const fs::path path = ReadOnlyFolder("locked");
    if (path.empty()) {
        GTEST_SKIP() << "run by read_only_folder_win.sh";
    }
    Instance holder(path, L"hold");
    ASSERT_EQ(holder.ReadLine(), "held");
    const WorkFolder work(path);
    ExpectBusy(work.Lock(milliseconds(0)));
    holder.Kill();
    EXPECT_TRUE(work.Lock());
    work.Unlock();
}

} // namespace
} // namespace murvel
