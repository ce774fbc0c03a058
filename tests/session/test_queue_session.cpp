#include "session/QueueSession.h"

#include "EditorFile.h"
#include "TestFiles.h"
#include "queue/CompletionLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::MakeReadOnly;
using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;
namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

constexpr std::time_t SOME_TIME = 1700000000;

std::string LogLine(std::string_view text) {
    const Timestamp stamp = MakeTimestamp(SOME_TIME);
    return std::string(stamp.Date) + " " + stamp.Time + " *** " + std::string(text) + "\r\n";
}

std::string Lines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n";
    }
    return bytes;
}

// A folder with data.txt as given (none for nullopt) and a session started on it.
class SessionTest : public testing::Test {
protected:
    void StartWith(const std::optional<std::string>& list) {
        if (list) {
            WriteBytes(Folder_ / "data.txt", *list);
        }
        Session_.emplace(Folder_.Path(), [] { return SOME_TIME; });
        ASSERT_TRUE(Session_->Start());
    }

    // Replaces data.txt as another program would: a new file, so it is noticed as changed.
    // Made writable first, as Windows deletes no read-only file.
    void EditOutside(std::string_view bytes) {
        std::error_code ec;
        fs::permissions(Folder_ / "data.txt", fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove(Folder_ / "data.txt");
        WriteBytes(Folder_ / "data.txt", bytes);
    }

    std::string List() const { return ReadBytes(Folder_ / "data.txt"); }
    std::string Log() const { return ReadBytes(Folder_ / "log.txt"); }
    std::string Current() { return Session_->ComputeView().CurrentText; }

    TestFolder Folder_;
    std::optional<QueueSession> Session_;
};

struct AddCase {
    const char* Name;
    std::optional<std::string> Before;
    std::string Text;
    std::string After;
    bool QueueFull;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.Name;
}

class SessionAddTest : public SessionTest, public testing::WithParamInterface<AddCase> {};

TEST_P(SessionAddTest, SavesTheListWithTheTask) {
    const AddCase& c = GetParam();
    StartWith(c.Before);
    const CommandOutcome outcome = Session_->Add(c.Text);
    EXPECT_TRUE(outcome.Result);
    EXPECT_EQ(outcome.QueueFull, c.QueueFull);
    EXPECT_EQ(outcome.ViewChanged, !c.QueueFull && !c.Text.empty());
    EXPECT_FALSE(outcome.Stale);
    EXPECT_EQ(List(), c.After);
    EXPECT_FALSE(Session_->HasUnsaved());
    EXPECT_FALSE(Session_->NeedsSync());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionAddTest,
    testing::Values(AddCase{"IntoMissingFile", std::nullopt, "a", "a\r\n", false},
                    AddCase{"AfterExistingTasks", "x\r\ny\n", "a", "x\r\ny\r\na\r\n", false},
                    AddCase{"IntoTheFirstGap", "x\r\n\r\ny\r\n", "a", "x\r\na\r\ny\r\n", false},
                    // A line holding only a NUL is a task of one blank, not a free slot; a rewrite
                    // gives the line back as it stood.
                    AddCase{"NulLineIsNoGap", std::string("\0\r\ny\r\n", 6), "a",
                            std::string("\0\r\ny\r\na\r\n", 9), false},
                    AddCase{"BeforeTheCtrlZTail",
                            "x\r\n\x1A"
                            "after",
                            "a",
                            "x\r\na\r\n\x1A"
                            "after",
                            false},
                    AddCase{"BomStays",
                            "\xEF\xBB\xBF"
                            "x\r\n",
                            "a",
                            "\xEF\xBB\xBF"
                            "x\r\na\r\n",
                            false},
                    AddCase{"LongTextIsCut", "", std::string(600, 'l'),
                            std::string(512, 'l') + "\r\n", false},
                    AddCase{"EmptyTextOnlyRewrites", "x\ny", "", "x\r\ny\r\n", false},
                    AddCase{"FullQueueKeepsTheTail", Lines(130), "a", Lines(130), true}),
    [](const testing::TestParamInfo<AddCase>& info) { return info.param.Name; });

struct DelCase {
    const char* Name;
    std::string Before;
    int Skips; // before the Del
    std::string Shown;
    std::string After;
    std::string Logged; // text of the log line, empty for none
    bool Stale;
};

void PrintTo(const DelCase& c, std::ostream* os) {
    *os << c.Name;
}

class SessionDelTest : public SessionTest, public testing::WithParamInterface<DelCase> {};

TEST_P(SessionDelTest, LogsThenRemovesTheShownTask) {
    const DelCase& c = GetParam();
    StartWith(c.Before);
    for (int i = 0; i < c.Skips; ++i) {
        Session_->Skip();
        Session_->ComputeView();
    }
    const CommandOutcome outcome = Session_->Del(c.Shown);
    EXPECT_TRUE(outcome.Result);
    EXPECT_EQ(outcome.Stale, c.Stale);
    EXPECT_EQ(List(), c.After);
    EXPECT_EQ(Log(), c.Logged.empty() ? "<missing>" : LogLine(c.Logged));
    EXPECT_FALSE(Session_->HasUnsaved());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionDelTest,
    testing::Values(DelCase{"Current", "a\r\nb\r\n", 0, "a", "b\r\n", "a", false},
                    DelCase{"AfterSkip", "a\r\nb\r\nc\r\n", 1, "b", "a\r\nc\r\n", "b", false},
                    DelCase{"OnlyTaskLeavesEmptyFile", "a\r\n", 0, "a", "", "a", false},
                    DelCase{"ShownIsNotCurrent", "a\r\nb\r\n", 0, "b", "a\r\nb\r\n", "", true},
                    DelCase{"NothingShown", "a\r\nb\r\n", 0, "", "a\r\nb\r\n", "", false},
                    DelCase{"KeepsCtrlZTail", "a\r\nb\x1Az", 0, "a", "b\r\n\x1Az", "a", false}),
    [](const testing::TestParamInfo<DelCase>& info) { return info.param.Name; });

TEST_F(SessionTest, SkipAndSelectWriteNothing) {
    StartWith("a\r\nb\r\nc\r\n");
    const std::optional<FileIdentity> before = IdentifyFolderFile(Session_->Folder(), "data.txt");
    EXPECT_TRUE(Session_->Skip().ViewChanged);
    EXPECT_EQ(Current(), "b");
    EXPECT_TRUE(Session_->Select("c").ViewChanged);
    EXPECT_EQ(Current(), "c");
    Session_->Select("missing");
    EXPECT_EQ(Current(), "c");
    EXPECT_EQ(IdentifyFolderFile(Session_->Folder(), "data.txt"), before);
    EXPECT_FALSE(fs::exists(Folder_ / "data.txt.bak"));
    EXPECT_FALSE(Session_->NeedsSync());
}

TEST_F(SessionTest, SyncTakesInOutsideEditsOnlyWhenThereAreSome) {
    StartWith("a\r\nb\r\n");
    CommandOutcome outcome = Session_->Sync();
    EXPECT_TRUE(outcome.Result);
    EXPECT_FALSE(outcome.ViewChanged);

    EditOutside("x\r\nb\r\n");
    EXPECT_TRUE(Session_->NeedsSync());
    outcome = Session_->Sync();
    EXPECT_TRUE(outcome.Result);
    EXPECT_TRUE(outcome.ViewChanged);
    EXPECT_EQ(Current(), "x");
    EXPECT_EQ(Session_->ComputeView().Count, 2);
    EXPECT_FALSE(Session_->NeedsSync());
    EXPECT_EQ(List(), "x\r\nb\r\n") << "a reload alone rewrites nothing";

    fs::remove(Folder_ / "data.txt");
    EXPECT_TRUE(Session_->Sync().ViewChanged);
    EXPECT_EQ(Session_->ComputeView().Count, 0);
    EXPECT_FALSE(fs::exists(Folder_ / "data.txt"));
}

TEST_F(SessionTest, SameBytesWrittenAgainOutsideNeedOneSyncOnly) {
    StartWith("a\r\nb\r\n");
    QueueSession other(Folder_.Path());
    ASSERT_TRUE(other.Start());
    // Another instance rewrites the list unchanged: a new file with the same bytes.
    ASSERT_TRUE(other.Add("").Result);
    EXPECT_TRUE(Session_->NeedsSync());
    const CommandOutcome synced = Session_->Sync();
    EXPECT_TRUE(synced.Result);
    EXPECT_FALSE(synced.ViewChanged);
    EXPECT_FALSE(Session_->NeedsSync()) << "a watcher would sync again and again";
}

TEST_F(SessionTest, CommandsAreAppliedToTheListAsAnotherProgramLeftIt) {
    StartWith("a\r\nb\r\n");
    EditOutside("c\r\na\r\nb\r\n");
    // The shown task moved to another slot: it is still the one finished.
    const CommandOutcome done = Session_->Del("a");
    EXPECT_TRUE(done.Result);
    EXPECT_FALSE(done.Stale);
    EXPECT_EQ(List(), "c\r\nb\r\n");
    EditOutside("c\r\nb\r\nd\r\n");
    EXPECT_TRUE(Session_->Add("e").Result);
    EXPECT_EQ(List(), "c\r\nb\r\nd\r\ne\r\n");
    EXPECT_EQ(Log(), LogLine("a"));
}

TEST_F(SessionTest, DelRefusesWhenAnotherProgramChangedTheCurrentTask) {
    StartWith("a\r\nb\r\n");
    ASSERT_EQ(Current(), "a");
    // Finished elsewhere meanwhile.
    EditOutside("b\r\n");
    const CommandOutcome done = Session_->Del("a");
    EXPECT_TRUE(done.Result);
    EXPECT_TRUE(done.Stale);
    EXPECT_TRUE(done.ViewChanged);
    EXPECT_EQ(List(), "b\r\n");
    EXPECT_FALSE(fs::exists(Folder_ / "log.txt"));
    EXPECT_EQ(Current(), "b");
}

TEST_F(SessionTest, UnsavedAddsAreReplayedOnTheReloadedList) {
    StartWith("a\r\n");
    MakeReadOnly(Folder_ / "data.txt");
    const CommandOutcome added = Session_->Add("new");
    ASSERT_FALSE(added.Result);
    EXPECT_EQ(added.Result.Error().Action, FileAction::Write);
    EXPECT_TRUE(added.ViewChanged);
    EXPECT_EQ(Session_->UnsavedTasks(), Texts{"new"});
    EXPECT_EQ(List(), "a\r\n");
    // Another program replaces the list meanwhile, with a file that can be written.
    EditOutside("a\r\nother\r\n");
    const CommandOutcome synced = Session_->Sync();
    ASSERT_TRUE(synced.Result);
    EXPECT_EQ(List(), "a\r\nother\r\nnew\r\n");
    EXPECT_FALSE(Session_->HasUnsaved());
    EXPECT_TRUE(Session_->Failures().empty());
}

TEST_F(SessionTest, UnsavedAddThatFindsTheReloadedListFullWaitsForRoom) {
    StartWith(Lines(100));
    MakeReadOnly(Folder_ / "data.txt");
    ASSERT_FALSE(Session_->Add("mine").Result);
    // Another instance filled the list meanwhile: the task has no slot, but is not lost.
    EditOutside(Lines(MAX_TASKS));
    EXPECT_TRUE(Session_->Sync().Result);
    EXPECT_EQ(List(), Lines(MAX_TASKS));
    EXPECT_TRUE(Session_->HasUnsaved());
    EXPECT_EQ(Session_->UnsavedTasks(), Texts{"mine"});
    EXPECT_FALSE(Session_->Failures().empty()) << "the task is not saved";
    // A command finds the list unchanged and still full: nothing is written.
    EXPECT_TRUE(Session_->Sync().Result);
    EXPECT_FALSE(fs::exists(Folder_ / "data.txt.bak"));
    // Room again: the task takes it.
    EditOutside(Lines(MAX_TASKS - 1));
    ASSERT_TRUE(Session_->Sync().Result);
    EXPECT_EQ(List(), Lines(MAX_TASKS - 1) + "mine\r\n");
    EXPECT_FALSE(Session_->HasUnsaved());
    EXPECT_TRUE(Session_->Failures().empty());
}

TEST_F(SessionTest, FinishTheListRefusesLeavesNoLogLineAndNothingUnsaved) {
    StartWith("a\r\nb\r\n");
    MakeReadOnly(Folder_ / "data.txt");
    for (int attempt = 0; attempt < 3; ++attempt) {
        const CommandOutcome done = Session_->Del("a");
        ASSERT_FALSE(done.Result);
        EXPECT_EQ(done.Result.Error().File, "data.txt");
        EXPECT_EQ(done.Result.Error().Action, FileAction::Write);
    }
    EXPECT_EQ(Log(), "<missing>") << "a finish that failed was logged";
    EXPECT_FALSE(Session_->HasUnsaved());
    EXPECT_EQ(Current(), "a");
    EXPECT_FALSE(fs::exists(Folder_ / "murvel.finish"));
    EditOutside("a\r\nb\r\n");
    ASSERT_TRUE(Session_->Del("a").Result);
    EXPECT_EQ(Log(), LogLine("a"));
    EXPECT_EQ(List(), "b\r\n");
    EXPECT_FALSE(fs::exists(Folder_ / "murvel.finish"));
}

// Commands that leave the list as it was: data.txt may be written again with the same bytes,
// but its backup stays the list before the last real change.
struct NoChangeCase {
    const char* Name;
    std::string List;
    std::string Text; // given to Add
    bool Full;        // Add finds the queue full
};

class SessionNoChangeTest : public SessionTest, public testing::WithParamInterface<NoChangeCase> {};

TEST_P(SessionNoChangeTest, LeavesTheBackupAsItWas) {
    const NoChangeCase& c = GetParam();
    WriteBytes(Folder_ / "data.txt.bak", "the backup\r\n");
    StartWith(c.List);
    const CommandOutcome outcome = Session_->Add(c.Text);
    ASSERT_TRUE(outcome.Result);
    EXPECT_EQ(outcome.QueueFull, c.Full);
    EXPECT_EQ(List(), c.List);
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt.bak"), "the backup\r\n");
    EXPECT_FALSE(Session_->HasUnsaved());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionNoChangeTest,
    testing::Values(NoChangeCase{"EmptyBox", "a\r\nb\r\n", "", false},
                    NoChangeCase{"FullQueue", Lines(MAX_TASKS), "one more", true},
                    // Cut to nothing by the NUL rule: no task, and no full queue either.
                    NoChangeCase{"LeadingNul", "a\r\n", std::string("\0x", 2), false},
                    NoChangeCase{"LeadingNulOnAFullQueue", Lines(MAX_TASKS), std::string("\0x", 2),
                                 false}),
    [](const testing::TestParamInfo<NoChangeCase>& info) { return info.param.Name; });

// Files the reader could misread: two Adds on each, and what data.txt and its backup then hold.
// Nothing of the file may be lost, neither in data.txt nor in the backup.
struct OddFileCase {
    const char* Name;
    std::string Before;
    bool Refused;            // read as UTF-16: never rewritten
    std::string After;       // data.txt after the two Adds
    std::string BackupAfter; // data.txt.bak after them
};

class SessionOddFileTest : public SessionTest, public testing::WithParamInterface<OddFileCase> {};

TEST_P(SessionOddFileTest, TwoAddsLoseNothing) {
    const OddFileCase& c = GetParam();
    WriteBytes(Folder_ / "data.txt", c.Before);
    Session_.emplace(Folder_.Path(), [] { return SOME_TIME; });
    EXPECT_EQ(static_cast<bool>(Session_->Start()), !c.Refused);
    for (const char* text : {"x", "y"}) {
        const CommandOutcome added = Session_->Add(text);
        EXPECT_EQ(static_cast<bool>(added.Result), !c.Refused);
        if (c.Refused) {
            EXPECT_EQ(added.Result.Error().Fault, FileFault::Utf16);
        }
    }
    EXPECT_EQ(List(), c.After);
    EXPECT_EQ(fs::exists(Folder_ / "data.txt.bak") ? ReadBytes(Folder_ / "data.txt.bak")
                                                   : std::string("<none>"),
              c.BackupAfter);
}

std::string CrOnly(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += "t" + std::to_string(i) + "\r";
    }
    return bytes;
}

std::string Utf16Le(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionOddFileTest,
    testing::Values(OddFileCase{"CrOnlyHundredTasks", CrOnly(100), false, Lines(100) + "x\r\ny\r\n",
                                Lines(100) + "x\r\n"},
                    OddFileCase{"Utf16WithoutBom", Utf16Le("buy milk\r\nwalk\r\n"), true,
                                Utf16Le("buy milk\r\nwalk\r\n"), "<none>"},
                    OddFileCase{"LongLine", std::string(700, 'z') + "\r\nb\r\n", false,
                                std::string(700, 'z') + "\r\nb\r\nx\r\ny\r\n",
                                std::string(700, 'z') + "\r\nb\r\nx\r\n"}),
    [](const testing::TestParamInfo<OddFileCase>& info) { return info.param.Name; });

TEST_F(SessionTest, FailuresStandUntilTheSameFileSucceeds) {
    fs::create_directory(Folder_ / "pamo.ini");
    StartWith("a\r\n");
    Settings settings;
    ASSERT_FALSE(Session_->LoadSettings(settings));
    EXPECT_EQ(settings.Transparent, 255);
    ASSERT_EQ(Session_->Failures().size(), 1u);

    MakeReadOnly(Folder_ / "data.txt");
    EXPECT_FALSE(Session_->Add("b").Result);
    EXPECT_FALSE(Session_->Add("c").Result);
    ASSERT_EQ(Session_->Failures().size(), 2u) << "one failure per file and action";
    EXPECT_EQ(Session_->Failures()[1].File, "data.txt");
    EXPECT_EQ(Session_->Failures()[1].Action, FileAction::Write);

    // The list saved: its failure goes, the settings' stays.
    fs::permissions(Folder_ / "data.txt", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(Session_->Sync().Result);
    EXPECT_EQ(List(), "a\r\nb\r\nc\r\n");
    ASSERT_EQ(Session_->Failures().size(), 1u);
    EXPECT_EQ(Session_->Failures()[0].File, "pamo.ini");
    EXPECT_TRUE(Session_->NeedsSync()) << "a standing failure keeps being retried";

    fs::remove(Folder_ / "pamo.ini");
    EXPECT_TRUE(Session_->SaveSettings(settings, 3, 4));
    EXPECT_TRUE(Session_->Failures().empty());
    EXPECT_FALSE(Session_->NeedsSync());
}

TEST_F(SessionTest, UnreadableListIsNeverRewritten) {
    const std::string utf16("\xFF\xFE"
                            "a\0\r\0\n\0",
                            8);
    WriteBytes(Folder_ / "data.txt", utf16);
    Session_.emplace(Folder_.Path(), [] { return SOME_TIME; });
    const FileResult started = Session_->Start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.Error().Fault, FileFault::Utf16);
    EXPECT_EQ(Session_->ComputeView().Count, 0);

    const CommandOutcome added = Session_->Add("new");
    ASSERT_FALSE(added.Result);
    EXPECT_EQ(added.Result.Error().Fault, FileFault::Utf16);
    EXPECT_EQ(Session_->UnsavedTasks(), Texts{"new"});
    EXPECT_FALSE(Session_->Del("new").Result);
    EXPECT_FALSE(Session_->Sync().Result);
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt"), utf16);
    EXPECT_FALSE(fs::exists(Folder_ / "log.txt"));

    // Saved in UTF-8 by the user: read at last, the waiting task added to it.
    EditOutside("a\r\n");
    ASSERT_TRUE(Session_->Sync().Result);
    EXPECT_EQ(List(), "a\r\nnew\r\n");
    EXPECT_TRUE(Session_->Failures().empty());
}

TEST_F(SessionTest, LogThatCannotBeWrittenKeepsTheTaskCurrent) {
    StartWith("a\r\nb\r\n");
    WriteBytes(Folder_ / "log.txt", "");
    MakeReadOnly(Folder_ / "log.txt");
    const CommandOutcome done = Session_->Del("a");
    ASSERT_FALSE(done.Result);
    EXPECT_EQ(done.Result.Error().File, "log.txt");
    EXPECT_EQ(done.Result.Error().Action, FileAction::Append);
    EXPECT_EQ(Current(), "a");
    EXPECT_EQ(List(), "a\r\nb\r\n");
    EXPECT_FALSE(fs::exists(Folder_ / "data.txt.bak")) << "data.txt was rewritten";
    EXPECT_FALSE(fs::exists(Folder_ / "murvel.finish"));
    EXPECT_EQ(test::CountFilesStartingWith(Folder_.Path(), "."), 0) << "a temporary file was left";
    EXPECT_FALSE(Session_->HasUnsaved());
    ASSERT_EQ(Session_->Failures().size(), 1u);

    fs::permissions(Folder_ / "log.txt", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(Session_->Del("a").Result);
    EXPECT_EQ(Log(), LogLine("a"));
    EXPECT_EQ(List(), "b\r\n");
    EXPECT_TRUE(Session_->Failures().empty());
}

TEST_F(SessionTest, EveryRewriteKeepsThePreviousListAsBackup) {
    StartWith("a\r\nb\r\n");
    ASSERT_TRUE(Session_->Add("c").Result);
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt.bak"), "a\r\nb\r\n");
    ASSERT_TRUE(Session_->Del("a").Result);
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt.bak"), "a\r\nb\r\nc\r\n");
    // An editor empties the file in place and writes its work only later: the Add between
    // takes the empty list, and the editor's work lands in the backup, to be taken back by hand.
    test::EditorFile editor(Folder_ / "data.txt");
    ASSERT_TRUE(editor.Opened());
    ASSERT_TRUE(Session_->Add("d").Result);
    ASSERT_TRUE(editor.Write("the editor's work\r\n"));
    editor.Close();
    EXPECT_EQ(List(), "d\r\n");
    EXPECT_EQ(ReadBytes(Folder_ / "data.txt.bak"), "the editor's work\r\n");
}

#ifdef _WIN32
// Windows lets another program hold a file open and share it with nobody, or not for reading
// or deleting: the command waits a moment, fails with the system's reason, replaces nothing it
// could not read, and what it kept is done once the file is free.
struct HeldCase {
    const char* Name;
    const char* File;
    DWORD Share; // what the holder lets others do
    std::function<CommandOutcome(QueueSession&)> Command;
    FileAction Action;
    std::function<CommandOutcome(QueueSession&)> Retry;
    std::string ListAfter;
    std::string LogAfter;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.Name;
}

class SessionHeldFileTest : public SessionTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(SessionHeldFileTest, CommandFailsAndIsDoneOnceTheFileIsFree) {
    const HeldCase& c = GetParam();
    StartWith("a\r\n");
    WriteBytes(Folder_ / "log.txt", "");
    const fs::path path = Folder_ / c.File;
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, c.Share, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const CommandOutcome outcome = c.Command(*Session_);
    CloseHandle(held);
    ASSERT_FALSE(outcome.Result);
    EXPECT_EQ(outcome.Result.Error().File, c.File);
    EXPECT_EQ(outcome.Result.Error().Action, c.Action);
    EXPECT_EQ(outcome.Result.Error().Fault, FileFault::System);
    EXPECT_EQ(outcome.Result.Error().Code, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(outcome.Result.Error().Reason, test::SystemReason(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(List(), "a\r\n");
    EXPECT_FALSE(fs::exists(Folder_ / "data.txt.bak")) << "data.txt was replaced";
    EXPECT_EQ(Session_->Failures().size(), 1u);

    ASSERT_TRUE(c.Retry(*Session_).Result);
    EXPECT_EQ(List(), c.ListAfter);
    EXPECT_EQ(Log(), c.LogAfter);
    EXPECT_FALSE(Session_->HasUnsaved());
    EXPECT_TRUE(Session_->Failures().empty());
}

CommandOutcome AddB(QueueSession& s) {
    return s.Add("b");
}
CommandOutcome DelA(QueueSession& s) {
    return s.Del("a");
}
CommandOutcome Sync(QueueSession& s) {
    return s.Sync();
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionHeldFileTest,
                         testing::Values(HeldCase{"ListSharedWithNobody", "data.txt", 0, AddB,
                                                  FileAction::Read, Sync, "a\r\nb\r\n", ""},
                                         HeldCase{"ListNotSharedForReading", "data.txt",
                                                  FILE_SHARE_WRITE | FILE_SHARE_DELETE, AddB,
                                                  FileAction::Read, Sync, "a\r\nb\r\n", ""},
                                         HeldCase{"ListNotSharedForDeleting", "data.txt",
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, AddB,
                                                  FileAction::Write, Sync, "a\r\nb\r\n", ""},
                                         HeldCase{"ListNotSharedForDeletingWhileFinishing",
                                                  "data.txt", FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  DelA, FileAction::Write, Sync, "", LogLine("a")},
                                         HeldCase{"LogSharedWithNobody", "log.txt", 0, DelA,
                                                  FileAction::Append, DelA, "", LogLine("a")}),
                         [](const testing::TestParamInfo<HeldCase>& info) {
                             return info.param.Name;
                         });
#endif

} // namespace
} // namespace murvel
