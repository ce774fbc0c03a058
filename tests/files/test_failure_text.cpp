#include "files/FailureText.h"
#include "text/UiText.h"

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

struct ActionCase {
    FileAction Action;
    const char* Text;  // after the file's name, in Japanese
    const char* Words; // before the path, in English
};

struct FaultCase {
    FileFault Fault;
    const char* Text;
    const char* Words;
};

TEST(FailureText, EveryActionAndFaultIsToldWithTheFile) {
    const ActionCase actions[] = {
        {FileAction::Read, "を読み込めません", "cannot read"},
        {FileAction::Write, "を保存できません", "cannot write"},
        {FileAction::Append, "に追記できません", "cannot append to"},
        {FileAction::Lock, "をロックできません", "cannot lock the folder for"},
    };
    const FaultCase faults[] = {
        {FileFault::NotRegular, "通常のファイルではありません", "not a regular file"},
        {FileFault::TooLarge, "ファイルが大きすぎます (64 MiB まで)", "larger than 64 MiB"},
        {FileFault::Utf16, "UTF-16 のファイルは扱えません", "a UTF-16 file"},
        {FileFault::FolderGone, "作業フォルダが削除されています", "the working folder was deleted"},
        {FileFault::LockBusy, "ほかの Murvel が使用中です", "another instance holds the lock"},
    };
    for (const ActionCase& a : actions) {
        for (const FaultCase& f : faults) {
            const FileError error{a.Action, "data.txt", f.Fault, 0, {}};
            EXPECT_EQ(FailureText(error), std::string("data.txt ") + a.Text + ": " + f.Text);
            EXPECT_EQ(FailureLine(error, "/work"), std::string("murvel: ") + a.Words + " " +
                                                       Joined("/work", "data.txt") + ": " +
                                                       f.Words);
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

TEST(FailureText, EnglishPutsTheFileAfterTheAction) {
    ChooseLanguage(Language::English);
    const FileError full = SystemError(FileAction::Write, "data.txt", test::DISK_FULL);
    EXPECT_EQ(FailureText(full), "Cannot save data.txt: the disk is full (" + full.Reason + ")");
    const FileError busy{FileAction::Lock, "", FileFault::LockBusy, 0, ""};
    EXPECT_EQ(FailureText(busy), "Cannot lock the working folder: another Murvel is using it");
    // The standard error's line is the same in either language.
    EXPECT_EQ(FailureLine(full, "/w"),
              "murvel: cannot write " + Joined("/w", "data.txt") + ": " + full.Reason);
    ChooseLanguage(Language::Japanese);
}

TEST(FailureText, ReasonThatSaysWhatTheTableSaysIsToldOnce) {
    // The system's words as a Japanese system gives them: with or without its full stop, with
    // a line end; words that differ are still told beside the table's.
    struct Case {
        const char* Reason;
        const char* Told;
    };
    const std::string own = "ディスクの空き容量が足りません";
    const Case cases[] = {
        {"ディスクの空き容量が足りません。", "ディスクの空き容量が足りません"},
        {"ディスクの空き容量が足りません", "ディスクの空き容量が足りません"},
        {"ディスクの空き容量が足りません。\r\n", "ディスクの空き容量が足りません"},
        {"ディスクに十分な空き領域がありません。",
         "ディスクの空き容量が足りません (ディスクに十分な空き領域がありません。)"},
        {"No space left on device", "ディスクの空き容量が足りません (No space left on device)"},
        {"", "ディスクの空き容量が足りません"},
    };
    for (const Case& c : cases) {
        const FileError error{FileAction::Write, "data.txt", FileFault::System, test::DISK_FULL,
                              c.Reason};
        EXPECT_EQ(FailureText(error), std::string("data.txt を保存できません: ") + c.Told)
            << c.Reason;
    }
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
