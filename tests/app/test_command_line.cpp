// The commands without a window: what each prints, what it leaves in the files, and its status.
#include "TestFiles.h"
#include "app/CommandLine.h"
#include "session/QueueSession.h"
#include "text/UiText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::ReadBytes;
using test::TestFolder;
using test::WriteBytes;

struct Outcome {
    std::optional<int> Status;
    std::string Out;
    std::string Err;
};

Outcome RunIn(const TestFolder& folder, std::vector<std::string> args,
              const std::string& input = {}) {
    // "{D}" stands for the folder where a case places --dir itself.
    bool placed = false;
    for (std::string& arg : args) {
        if (const std::size_t at = arg.find("{D}"); at != std::string::npos) {
            arg.replace(at, 3, folder.Path().string());
            placed = true;
        }
    }
    if (!placed) {
        args.insert(args.begin(), {"--dir", folder.Path().string()});
    }
    args.insert(args.begin(), "murvel");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.Status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

struct Case {
    const char* Name;
    std::string Before; // data.txt; "<none>" for no file
    std::vector<std::string> Args;
    std::string Input;
    int Status;
    std::string Out;
    std::string After; // data.txt afterwards
};

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, PrintsWritesAndEnds) {
    const Case& c = GetParam();
    TestFolder folder;
    if (c.Before != "<none>") {
        WriteBytes(folder / "data.txt", c.Before);
    }
    const Outcome run = RunIn(folder, c.Args, c.Input);
    ASSERT_TRUE(run.Status.has_value());
    EXPECT_EQ(*run.Status, c.Status) << run.Err;
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(c.After == "<none>" ? std::string("<missing>") : c.After,
              ReadBytes(folder / "data.txt"));
}

std::string Numbered(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n";
    }
    return bytes;
}

std::string Full() {
    std::string bytes;
    for (int i = 0; i < 128; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n";
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(
        Case{"AddCreatesTheList",
             "<none>",
             {"add", "one", "二つ目"},
             "",
             0,
             "",
             "one\r\n二つ目\r\n"},
        Case{"AddReadsLinesWithDash",
             "a\r\n",
             {"add", "-"},
             "b\nc\r\n\nd",
             0,
             "",
             "a\r\nb\r\nc\r\nd\r\n"},
        // A line a slot cannot hold (a NUL first) adds nothing; the next ones go on.
        Case{"AddSkipsALineANulEmpties",
             "a\r\n",
             {"add", "-"},
             std::string("b\n\0x\nc\n", 8),
             0,
             "",
             "a\r\nb\r\nc\r\n"},
        Case{"AddCutsLikeTheBox",
             "",
             {"add", std::string(600, 'x')},
             "",
             0,
             "",
             std::string(511, 'x') + "\r\n"},
        Case{"AddTurnsLineBreaksIntoBlanks",
             "",
             {"add", "a\nb\x1A"
                     "c"},
             "",
             0,
             "",
             "a b c\r\n"},
        Case{"AddToFullQueueIsRefused", Full(), {"add", "more"}, "", 1, "", Full()},
        Case{"AddWithoutTextIsUsage", "a\r\n", {"add"}, "", 2, "", "a\r\n"},
        Case{"ListCurrentFirst",
             "a\r\n\r\nb\r\nc\r\n",
             {"list", "--plain"},
             "",
             0,
             "a\nb\nc\n",
             "a\r\n\r\nb\r\nc\r\n"},
        Case{"ListNumbersAndMarksTheCurrent",
             "a\r\n\r\nb\r\nc\r\n",
             {"list"},
             "",
             0,
             "* 1 a\n  2 b\n  3 c\n",
             "a\r\n\r\nb\r\nc\r\n"},
        Case{"ListAlignsTwoDigitNumbers",
             Numbered(10),
             {"list"},
             "",
             0,
             "*  1 t0\n   2 t1\n   3 t2\n   4 t3\n   5 t4\n   6 t5\n   7 t6\n"
             "   8 t7\n   9 t8\n  10 t9\n",
             Numbered(10)},
        Case{"DoneNFinishesThatTask", "a\r\nb\r\nc\r\n", {"done", "2"}, "", 0, "b\n", "a\r\nc\r\n"},
        Case{"DoneNCountsPastGaps",
             "a\r\n\r\n\r\nb\r\nc\r\n",
             {"done", "3"},
             "",
             0,
             "c\n",
             "a\r\nb\r\n"},
        Case{"DoneOneIsTheCurrent", "a\r\nb\r\n", {"done", "1"}, "", 0, "a\n", "b\r\n"},
        // The numbered task goes, not another one with the same text.
        Case{"DoneNOfADuplicate",
             "x\r\na\r\nb\r\na\r\n",
             {"done", "2"},
             "",
             0,
             "a\n",
             "x\r\nb\r\na\r\n"},
        Case{"DoneNPastTheEndIsRefused", "a\r\nb\r\n", {"done", "3"}, "", 1, "", "a\r\nb\r\n"},
        Case{"DoneNOnEmptyIsRefused", "", {"done", "1"}, "", 1, "", ""},
        Case{"DashDashEndsOptions",
             "",
             {"add", "--", "-x", "--plain", "-"},
             "",
             0,
             "",
             "-x\r\n--plain\r\n-\r\n"},
        Case{"OptionsAfterTheCommand",
             "a\r\n",
             {"list", "--plain", "--dir={D}"},
             "",
             0,
             "a\n",
             "a\r\n"},
        Case{"DirAsTheNextArgument",
             "a\r\n",
             {"list", "--dir", "{D}", "--plain"},
             "",
             0,
             "a\n",
             "a\r\n"},
        Case{"LongOptionShortened", "a\r\n", {"--di={D}", "list", "--pl"}, "", 0, "a\n", "a\r\n"},
        Case{"ListOfNothing", "<none>", {"list"}, "", 0, "", "<none>"},
        Case{"DoneFinishesTheFirst", "a\r\nb\r\n", {"done"}, "", 0, "a\n", "b\r\n"},
        Case{"DoneOnEmptyIsRefused", "", {"done"}, "", 1, "", ""},
        Case{"NextMovesTheFirstToTheEnd",
             "a\r\nb\r\nc\r\n",
             {"next"},
             "",
             0,
             "b\n",
             "b\r\nc\r\na\r\n"},
        Case{"NextOnEmptyIsRefused", "", {"next"}, "", 1, "", ""},
        Case{"UnknownCommandIsUsage", "a\r\n", {"frobnicate"}, "", 2, "", "a\r\n"},
        Case{"ExtraArgumentsAreUsage", "a\r\n", {"list", "x"}, "", 2, "", "a\r\n"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

TEST(CommandLine, ListMergesTheConflictCopiesAndSaysSo) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    WriteBytes(folder / "data.sync-conflict-20261218-235055-2N3EHSP.txt", "a\r\nb\r\n");
    WriteBytes(folder / "log (Ann's conflicted copy 2026-12-18).txt",
               "2026/12/18 09:00:00 *** c\r\n");
    const Outcome run = RunIn(folder, {"list", "--plain"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "a\nb\n");
    EXPECT_EQ(run.Err, "murvel: merged 2 conflict copies from another machine\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nb\r\n");
    EXPECT_EQ(ReadBytes(folder / "log.txt"), "2026/12/18 09:00:00 *** c\r\n");
    EXPECT_FALSE(
        std::filesystem::exists(folder / "data.sync-conflict-20261218-235055-2N3EHSP.txt"));
    EXPECT_EQ(RunIn(folder, {"list"}).Err, ""); // nothing left to merge
}

TEST(CommandLine, NoCommandStartsTheWindow) {
    const char* argv[] = {"murvel"};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(RunCommandLine(1, argv, in, out, err).has_value());
}

TEST(CommandLine, DoneWritesTheLogLineFirst) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "finish me\r\nnext\r\n");
    ASSERT_EQ(RunIn(folder, {"done"}).Status, 0);
    const std::string log = ReadBytes(folder / "log.txt");
    EXPECT_NE(log.find(" *** finish me\r\n"), std::string::npos) << log;
}

TEST(CommandLine, FailedWriteIsStatusTwoWithTheReason) {
    TestFolder folder; // a file without any write bit is refused, for root too
    WriteBytes(folder / "data.txt", "a\r\n");
    test::MakeReadOnly(folder / "data.txt");
    const Outcome add = RunIn(folder, {"add", "b"});
    EXPECT_EQ(add.Status, 2);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
    WriteBytes(folder / "log.txt", "");
    test::MakeReadOnly(folder / "log.txt");
    const Outcome done = RunIn(folder, {"done"});
    EXPECT_EQ(done.Status, 2);
    EXPECT_EQ(done.Out, "");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

TEST(CommandLine, FullQueueIsToldInTheLanguage) {
    for (const auto& [language, told] :
         {std::pair{Language::Japanese, "murvel: 最大数登録されています。 (the queue is full)\n"},
          std::pair{Language::English, "murvel: the queue is full\n"}}) {
        ChooseLanguage(language);
        TestFolder folder;
        WriteBytes(folder / "data.txt", Full());
        const Outcome add = RunIn(folder, {"add", "more"});
        EXPECT_EQ(add.Status, 1);
        EXPECT_EQ(add.Err, told);
    }
    ChooseLanguage(Language::Japanese);
}

TEST(CommandLine, HelpAndVersion) {
    TestFolder folder;
    const Outcome help = RunIn(folder, {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("add TEXT"), std::string::npos);
    const Outcome version = RunIn(folder, {"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("murvel ", 0), 0u);
}

// Every usage error: one line naming the problem, the hint, status 2, and no file touched.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Line; // the first line on err
};

class UsageErrorTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, OneLineAndTheHint) {
    const UsageCase& c = GetParam();
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\n");
    const Outcome run = RunIn(folder, c.Args);
    ASSERT_TRUE(run.Status.has_value());
    EXPECT_EQ(*run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "murvel: " + c.Line + "\nTry 'murvel --help' for more information.\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "log.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    testing::Values(
        UsageCase{"UnknownLongOption", {"--frob", "list"}, "unrecognized option '--frob'"},
        UsageCase{
            "UnknownLongOptionWithValue", {"list", "--frob=1"}, "unrecognized option '--frob=1'"},
        UsageCase{"UnknownShortOption", {"-x"}, "invalid option -- 'x'"},
        UsageCase{"TextStartingWithDash", {"add", "-urgent"}, "invalid option -- 'u'"},
        UsageCase{"DirWithoutValue", {"list", "--dir"}, "option '--dir' requires an argument"},
        UsageCase{"DirEmptyJoined",
                  {"list", "--dir="},
                  "option '--dir' needs a folder, not an empty text"},
        UsageCase{"DirEmptySeparate",
                  {"list", "--dir", ""},
                  "option '--dir' needs a folder, not an empty text"},
        UsageCase{
            "FlagWithValue", {"list", "--plain=yes"}, "option '--plain' doesn't allow an argument"},
        UsageCase{
            "VersionWithValue", {"--version=2"}, "option '--version' doesn't allow an argument"},
        UsageCase{"DirAndUserFolder",
                  {"--user-folder", "list"},
                  "options '--dir' and '--user-folder' exclude each other"},
        UsageCase{"PlainWithoutList", {"--plain", "next"}, "option '--plain' is for list only"},
        UsageCase{"PlainForTheWindow", {"--plain"}, "option '--plain' is for list only"},
        UsageCase{"UnknownCommand", {"frobnicate"}, "unknown command 'frobnicate'"},
        UsageCase{"ListWithOperand", {"list", "x"}, "list takes no arguments"},
        UsageCase{"NextWithOperand", {"next", "1"}, "next takes no arguments"},
        UsageCase{"AddWithoutText", {"add"}, "add needs a task (or - to read them from the input)"},
        UsageCase{"DoneZero", {"done", "0"}, "invalid task number '0'"},
        UsageCase{"DoneNegative", {"done", "--", "-1"}, "invalid task number '-1'"},
        UsageCase{"DoneNotANumber", {"done", "2x"}, "invalid task number '2x'"},
        UsageCase{"DoneHuge", {"done", "99999999999"}, "invalid task number '99999999999'"},
        UsageCase{"DoneTwoNumbers", {"done", "1", "2"}, "done takes at most one task number"},
        // The first problem met stops the reading, before a later --help.
        UsageCase{"ErrorBeforeHelp", {"--frob", "--help"}, "unrecognized option '--frob'"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.Name); });

// Help and version wherever they stand, and before a later mistake.
struct InfoCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string OutStart;
};

class HelpVersionTest : public testing::TestWithParam<InfoCase> {};

TEST_P(HelpVersionTest, PrintsAndTouchesNothing) {
    const InfoCase& c = GetParam();
    TestFolder folder;
    const Outcome run = RunIn(folder, c.Args);
    ASSERT_TRUE(run.Status.has_value());
    EXPECT_EQ(*run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind(c.OutStart, 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "");
    EXPECT_FALSE(std::filesystem::exists(folder / "data.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpVersionTest,
    testing::Values(InfoCase{"LongHelp", {"--help"}, "Usage: murvel "},
                    InfoCase{"ShortHelp", {"-h"}, "Usage: murvel "},
                    InfoCase{"HelpCommand", {"help"}, "Usage: murvel "},
                    InfoCase{"HelpAfterCommand", {"add", "x", "--help"}, "Usage: murvel "},
                    InfoCase{"HelpShortened", {"--he"}, "Usage: murvel "},
                    InfoCase{"HelpBeforeMistake", {"-h", "--frob"}, "Usage: murvel "},
                    InfoCase{"LongVersion", {"--version"}, "murvel " MURVEL_VERSION "\n"},
                    InfoCase{"ShortVersion", {"-V"}, "murvel " MURVEL_VERSION "\n"},
                    InfoCase{"BundledShortOptions", {"-Vh"}, "murvel " MURVEL_VERSION "\n"}),
    [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.Name); });

// An output that takes nothing, as /dev/full does.
class FullOutput final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

struct WriteCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string After; // data.txt afterwards
};

class FailedOutputTest : public testing::TestWithParam<WriteCase> {};

TEST_P(FailedOutputTest, IsStatusTwo) {
    const WriteCase& c = GetParam();
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\nb\r\n");
    std::vector<std::string> args = {"murvel", "--dir", folder.Path().string()};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    FullOutput full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    const auto status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "murvel: write error on standard output\n");
    EXPECT_EQ(ReadBytes(folder / "data.txt"), c.After);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOutputTest,
    testing::Values(WriteCase{"List", {"list"}, "a\r\nb\r\n"},
                    WriteCase{"ListPlain", {"list", "--plain"}, "a\r\nb\r\n"},
                    // The task is finished: only the report of it is lost, and the status says so.
                    WriteCase{"Done", {"done"}, "b\r\n"}, WriteCase{"Next", {"next"}, "b\r\na\r\n"},
                    WriteCase{"Help", {"--help"}, "a\r\nb\r\n"},
                    WriteCase{"HelpCommand", {"help"}, "a\r\nb\r\n"},
                    WriteCase{"Version", {"-V"}, "a\r\nb\r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.Name); });

// Without a command the window is to start, on the folder the options name.
std::optional<int> AskWindow(std::vector<std::string> args, std::filesystem::path& folder,
                             const EnvironmentLookup& env, std::string& err,
                             bool* wanted = nullptr) {
    args.insert(args.begin(), "murvel");
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    WindowRequest window;
    window.Folder = folder;
    const auto status =
        RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, errors, &window, env);
    folder = window.Folder;
    if (wanted != nullptr) {
        *wanted = window.Wanted;
    }
    err = errors.str();
    return status;
}

TEST(CommandLine, WindowFolderFromTheOptions) {
    TestFolder folder;
    const std::string dir = folder.Path().string();
    const EnvironmentLookup none = [](const char*) -> const char* { return nullptr; };
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--dir", dir}, {"--dir=" + dir}, {"--dir", "elsewhere", "--dir", dir}}) {
        std::filesystem::path chosen;
        std::string err;
        EXPECT_FALSE(AskWindow(args, chosen, none, err).has_value()) << args.front() << err;
        EXPECT_EQ(chosen, folder.Path()) << args.front();
    }
    std::filesystem::path chosen = "unchanged";
    std::string err;
    EXPECT_FALSE(AskWindow({}, chosen, none, err).has_value());
    EXPECT_EQ(chosen, std::filesystem::path()); // the working directory
}

// Whether the window was asked for decides, on a failure, whether the front end shows it in a
// box (a menu launch has no terminal to print to).
TEST(CommandLine, TellsWhetherTheWindowWasWantedOnAFailure) {
    const EnvironmentLookup none = [](const char*) -> const char* { return nullptr; };
    struct Ask {
        std::vector<std::string> Args;
        bool Wanted;
    };
    for (const Ask& ask : std::vector<Ask>{{{"--user-folder"}, true},
                                           {{"--frob"}, true},
                                           {{"--dir"}, true},
                                           {{"list", "--frob"}, false},
                                           {{"--user-folder", "list"}, false}}) {
        std::filesystem::path chosen;
        std::string err;
        bool wanted = !ask.Wanted;
        EXPECT_EQ(AskWindow(ask.Args, chosen, none, err, &wanted), 2) << ask.Args.front();
        EXPECT_EQ(wanted, ask.Wanted) << ask.Args.front() << " " << ask.Args.back();
    }
}

#ifndef _WIN32
TEST(CommandLine, UserFolderIsMadeOnFirstUseAndPrivate) {
    TestFolder home;
    const std::string data = (home / "data").string();
    const EnvironmentLookup env = [&](const char* name) -> const char* {
        return std::string_view(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
    };
    std::filesystem::path chosen;
    std::string err;
    ASSERT_FALSE(AskWindow({"--user-folder"}, chosen, env, err).has_value()) << err;
    EXPECT_EQ(chosen, home / "data" / "murvel");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    EXPECT_EQ(std::filesystem::status(chosen).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    // A command there works on the same files.
    std::vector<const char*> add = {"murvel", "add", "--user-folder", "kept"};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    EXPECT_EQ(RunCommandLine(4, add.data(), in, out, errors, nullptr, env), 0) << errors.str();
    EXPECT_EQ(ReadBytes(chosen / "data.txt"), "kept\r\n");
}

TEST(CommandLine, UserFolderThatCannotBeMadeIsStatusTwo) {
    TestFolder home;
    WriteBytes(home / "data", "a file where the folder goes");
    const std::string data = (home / "data").string();
    const EnvironmentLookup env = [&](const char* name) -> const char* {
        return std::string_view(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
    };
    std::filesystem::path chosen;
    std::string err;
    EXPECT_EQ(AskWindow({"--user-folder"}, chosen, env, err), 2);
    EXPECT_EQ(err.rfind("murvel: cannot use the user folder " + data + "/murvel: ", 0), 0u) << err;
    EXPECT_EQ(ReadBytes(home / "data"), "a file where the folder goes");
}

struct UserFolderCase {
    const char* Name;
    const char* DataHome;
    const char* Home;
    std::string Folder; // empty: none, with a reason
};

class UserFolderPathTest : public testing::TestWithParam<UserFolderCase> {};

TEST_P(UserFolderPathTest, FromTheEnvironment) {
    const UserFolderCase& c = GetParam();
    const EnvironmentLookup env = [&](const char* name) -> const char* {
        return std::string_view(name) == "XDG_DATA_HOME" ? c.DataHome
               : std::string_view(name) == "HOME"        ? c.Home
                                                         : nullptr;
    };
    std::string problem;
    EXPECT_EQ(UserFolderPath(env, problem).string(), c.Folder);
    EXPECT_EQ(problem.empty(), !c.Folder.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFolderPathTest,
    testing::Values(UserFolderCase{"DataHome", "/d", "/h", "/d/murvel"},
                    UserFolderCase{"HomeWhenUnset", nullptr, "/h", "/h/.local/share/murvel"},
                    UserFolderCase{"HomeWhenEmpty", "", "/h", "/h/.local/share/murvel"},
                    // A relative value is ignored, as the XDG base directory rules say.
                    UserFolderCase{"HomeWhenRelative", "data", "/h", "/h/.local/share/murvel"},
                    UserFolderCase{"NoHome", nullptr, nullptr, ""},
                    UserFolderCase{"RelativeHome", nullptr, "h", ""}),
    [](const testing::TestParamInfo<UserFolderCase>& info) {
        return std::string(info.param.Name);
    });
#endif

// done N acts on the task the list showed: another instance changing the list between the read
// and the finish is refused, not the wrong task finished.
TEST(CommandLine, DoneNRefusesATaskChangedMeanwhile) {
    TestFolder folder;
    WriteBytes(folder / "data.txt", "a\r\nb\r\nc\r\n");
    QueueSession session(folder.Path());
    ASSERT_TRUE(session.Start());
    WriteBytes(folder / "data.txt", "a\r\nc\r\n"); // b finished elsewhere
    const CommandOutcome outcome = session.DelAt(1, "b");
    EXPECT_TRUE(outcome.Stale);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\nc\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "log.txt"));
    EXPECT_TRUE(session.DelAt(1, "c").Result);
    EXPECT_EQ(ReadBytes(folder / "data.txt"), "a\r\n");
}

} // namespace
} // namespace murvel
