#include "files/FailureText.h"

#include "TestFiles.h"
#include "session/QueueSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace murvel {
namespace {

namespace fs = std::filesystem;
using test::MakeReadOnly;
using test::TestFolder;
using test::WriteBytes;

// As the file layer reports it: this platform's code with the system's own words for it.
FileError SystemError(FileAction action, const char* file, int code) {
    return FileError{action, file, FileFault::System, code, test::SystemReason(code)};
}

// The path a failure line names, with this platform's separator.
std::string Joined(const char* folder, const char* file) {
    return (fs::path(folder) / file).u8string();
}

TEST(FailureText, EveryActionAndFaultIsToldWithTheFile) {
    for (const FileAction action :
         {FileAction::Read, FileAction::Write, FileAction::Append, FileAction::Lock}) {
        for (const FileFault fault : {FileFault::NotRegular, FileFault::TooLarge, FileFault::Utf16,
                                      FileFault::FolderGone, FileFault::LockBusy}) {
            const FileError error{action, "data.txt", fault, 0, {}};
            const std::string text = FailureText(error);
            const std::string line = FailureLine(error, "/work");
            EXPECT_EQ(text.rfind("data.txt ", 0), 0u) << text;
            EXPECT_GT(text.size(), std::string("data.txt : ").size() + 6) << text;
            EXPECT_EQ(line.rfind("murvel: cannot ", 0), 0u) << line;
            EXPECT_NE(line.find(" " + Joined("/work", "data.txt") + ": "), std::string::npos)
                << line;
            EXPECT_NE(line.back(), ' ') << line;
        }
    }
}

TEST(FailureText, SystemReasonInTheInterfacesLanguageAndTheSystemsOwn) {
    // A common error in Japanese with the system's words after it; a rare one in those alone.
    const FileError full = SystemError(FileAction::Write, "data.txt", test::DISK_FULL);
    EXPECT_EQ(FailureText(full),
              "data.txt を保存できません: ディスクの空き容量が足りません (" + full.Reason + ")");
    const FileError rare = SystemError(FileAction::Append, "log.txt", test::OTHER_DEVICE);
    EXPECT_EQ(FailureText(rare), "log.txt に追記できません: " + rare.Reason);
    EXPECT_EQ(FailureLine(rare, "/home/u/tasks"), "murvel: cannot append to " +
                                                      Joined("/home/u/tasks", "log.txt") + ": " +
                                                      rare.Reason);
    // A failure of the folder itself names the folder.
    const FileError folder = SystemError(FileAction::Read, "", test::NOT_FOUND);
    EXPECT_EQ(FailureText(folder).rfind("作業フォルダ ", 0), 0u);
    EXPECT_EQ(FailureLine(folder, "/gone"), "murvel: cannot read /gone: " + folder.Reason);
}

TEST(FailureText, SessionTellsEveryFailureOnStandardErrorToo) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    MakeReadOnly(folder / "data.txt");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(session.Add("b").Result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "murvel: cannot write " + (session.Folder().CurrentPath() / "data.txt").u8string() +
                  ": " + test::SystemReason(test::ACCESS_DENIED) + "\n");
}

} // namespace
} // namespace murvel
