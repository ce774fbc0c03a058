// What both windows show of a session's failures: one line per failure that stands, the
// unsaved changes counted, and the question at exit naming them. A real session on a folder of
// its own, broken as a user's folder breaks.
#include "session/SessionReport.h"

#include "TestFiles.h"
#include "session/QueueSession.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace murvel {
namespace {

namespace fs = std::filesystem;
using test::MakeReadOnly;
using test::TestFolder;
using test::WriteBytes;
using Lines = std::vector<std::string>;

const std::string HEADER = "タスク一覧を保存できません。いま終了すると次の変更が失われます。";

// The interface's words for a refused write, with the system's own after them.
// The table's words, and the system's after them unless they say the same (a Japanese system).
std::string Denied() {
    const std::string own = "アクセスが拒否されました";
    const std::string reason = test::SystemReason(test::ACCESS_DENIED);
    if (reason == own || reason == own + "。") {
        return own;
    }
    return own + " (" + reason + ")";
}
std::string ListNotSaved() {
    return "data.txt を保存できません: " + Denied();
}

void MakeWritable(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

void LoadSettings(QueueSession& session) {
    Settings settings;
    session.LoadSettings(settings);
}

struct ReportCase {
    const char* Name;
    // Breaks the folder (data.txt "a\r\nb\r\n", a started session) and runs commands on it.
    std::function<void(const TestFolder&, QueueSession&)> Act;
    std::function<Lines()> Expected;
    // The question at exit, where changes are unsaved; nothing where none are.
    std::function<std::optional<std::string>()> Warning;
    const char* PosixOnly = nullptr; // why the case cannot be made on Windows
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.Name;
}

std::optional<std::string> NoWarning() {
    return std::nullopt;
}

class SessionReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(SessionReportTest, TellsEachFailureAndWhatIsUnsaved) {
    const ReportCase& c = GetParam();
    if (c.PosixOnly != nullptr) {
        MURVEL_POSIX_ONLY(c.PosixOnly);
    }
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\nb\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    c.Act(folder, session);
    EXPECT_EQ(FailureLines(session), c.Expected());
    const std::optional<std::string> warning = c.Warning();
    EXPECT_EQ(session.HasUnsaved(), warning.has_value());
    if (warning) {
        EXPECT_EQ(UnsavedWarning(session), *warning);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionReportTest,
    testing::Values(
        ReportCase{"AllWell",
                   [](const TestFolder&, QueueSession& s) {
                       LoadSettings(s);
                       s.Add("c");
                       s.Skip();
                       s.Del(s.CurrentText());
                       s.SaveSettings(Settings{}, 1, 2);
                   },
                   [] { return Lines{}; }, NoWarning},
        ReportCase{"AddToAReadOnlyList",
                   [](const TestFolder& f, QueueSession& s) {
                       MakeReadOnly(f / "data.txt");
                       s.Add("c");
                   },
                   [] {
                       return Lines{ListNotSaved(), "保存されていないタスクが 1 件あります"};
                   },
                   [] { return HEADER + "\n追加: c\n\n" + ListNotSaved(); }},
        // A finish the list refuses is no finish: nothing of it is unsaved.
        ReportCase{"DelFromAReadOnlyList",
                   [](const TestFolder& f, QueueSession& s) {
                       MakeReadOnly(f / "data.txt");
                       s.Del("a");
                   },
                   [] { return Lines{ListNotSaved()}; }, NoWarning},
        ReportCase{"AddsCountedAndARefusedFinishNot",
                   [](const TestFolder& f, QueueSession& s) {
                       MakeReadOnly(f / "data.txt");
                       s.Add("c");
                       s.Add("d");
                       s.Del("a");
                   },
                   [] {
                       return Lines{ListNotSaved(), "保存されていないタスクが 2 件あります"};
                   },
                   [] { return HEADER + "\n追加: c\n追加: d\n\n" + ListNotSaved(); }},
        ReportCase{"ReadOnlyLogKeepsTheTask",
                   [](const TestFolder& f, QueueSession& s) {
                       WriteBytes(f / "log.txt", "");
                       MakeReadOnly(f / "log.txt");
                       s.Del("a");
                   },
                   [] { return Lines{"log.txt に追記できません: " + Denied()}; }, NoWarning},
        ReportCase{"SettingsThatAreAFolder",
                   [](const TestFolder& f, QueueSession& s) {
                       fs::create_directory(f / "pamo.ini");
                       LoadSettings(s);
                   },
                   [] { return Lines{"pamo.ini を読み込めません: 通常のファイルではありません"}; },
                   NoWarning},
        ReportCase{
            "Utf16ListIsNotRead",
            [](const TestFolder& f, QueueSession& s) {
                WriteBytes(f / "data.txt", std::string("\xFF\xFE"
                                                       "a\0\r\0\n\0",
                                                       8));
                s.Start();
                s.Add("c");
            },
            [] {
                return Lines{"data.txt を読み込めません: UTF-16 のファイルは扱えません",
                             "保存されていないタスクが 1 件あります"};
            },
            [] {
                return HEADER +
                       "\n追加: c\n\ndata.txt を読み込めません: UTF-16 のファイルは扱えません";
            }},
        // The command reads the list first, and finds the folder gone.
        ReportCase{
            "RemovedFolder",
            [](const TestFolder& f, QueueSession& s) {
                fs::remove_all(f.Path());
                s.Add("c");
            },
            [] {
                return Lines{"data.txt を読み込めません: 作業フォルダが削除されています",
                             "保存されていないタスクが 1 件あります"};
            },
            [] {
                return HEADER +
                       "\n追加: c\n\ndata.txt を読み込めません: 作業フォルダが削除されています";
            },
            "a folder in use stays until the program lets it go (Wine even writes into it)"},
        // Oldest first; the question names the last.
        ReportCase{"TwoFilesInTheOrderTheyFailed",
                   [](const TestFolder& f, QueueSession& s) {
                       fs::create_directory(f / "pamo.ini");
                       LoadSettings(s);
                       MakeReadOnly(f / "data.txt");
                       s.Add("c");
                   },
                   [] {
                       return Lines{"pamo.ini を読み込めません: 通常のファイルではありません",
                                    ListNotSaved(), "保存されていないタスクが 1 件あります"};
                   },
                   [] { return HEADER + "\n追加: c\n\n" + ListNotSaved(); }},
        ReportCase{"NoLineOnceTheListIsSaved",
                   [](const TestFolder& f, QueueSession& s) {
                       MakeReadOnly(f / "data.txt");
                       s.Add("c");
                       s.Del("a");
                       MakeWritable(f / "data.txt");
                       s.Sync();
                   },
                   [] { return Lines{}; }, NoWarning}),
    [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.Name); });

TEST(UnsavedWarning, ConvertsTheTaskTextsOnly) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    MakeReadOnly(folder / "data.txt");
    session.Add("b");
    session.Del("a");
    EXPECT_EQ(UnsavedWarning(session,
                             [](std::string_view text) { return "<" + std::string(text) + ">"; }),
              HEADER + "\n追加: <b>\n\n" + ListNotSaved());
}

} // namespace
} // namespace murvel
