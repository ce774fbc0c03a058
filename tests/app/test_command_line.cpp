// The commands without a window: what each prints, what it leaves in the files, and its status.
#include "TestFiles.h"
#include "app/CommandLine.h"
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
    args.insert(args.begin(), {"murvel", "--dir", folder.Path().string()});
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

std::string Full() {
    std::string bytes;
    for (int i = 0; i < 128; ++i) {
        bytes += "t" + std::to_string(i) + "\r\n";
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(Case{"AddCreatesTheList",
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
                         {"list"},
                         "",
                         0,
                         "a\nb\nc\n",
                         "a\r\n\r\nb\r\nc\r\n"},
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
    const Outcome run = RunIn(folder, {"list"});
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

} // namespace
} // namespace murvel
