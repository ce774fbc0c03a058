#include "queue/LeftoverTidy.h"

#include "TestFiles.h"
#include "files/FolderLeftovers.h"
#include "session/QueueSession.h"
#include "session/SessionReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace murvel {
namespace {

using test::TestFolder;
namespace fs = std::filesystem;

// The name this platform's replace gives a temporary of leaf.
std::string TempOf(std::string_view leaf, std::string_view letters = "k3x9q2ab") {
    const std::string bare = "." + std::string(leaf) + "." + std::string(letters);
    return TemporaryFor(bare) ? bare : bare + ".tmp";
}

std::vector<std::string> Names(const TestFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename() != "murvel.lock") {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes path look written seconds ago.
void Age(const fs::path& path, int seconds) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
}

TEST(LeftoverTidy, TemporaryNamesAreKnownByTheFileTheyStandFor) {
    EXPECT_EQ(TemporaryFor(TempOf("data.txt")), std::optional<std::string>("data.txt"));
    EXPECT_EQ(TemporaryFor(TempOf("data.txt.bak")), std::optional<std::string>("data.txt.bak"));
    EXPECT_EQ(TemporaryFor(TempOf("pamo.ini")), std::optional<std::string>("pamo.ini"));
    for (const char* other : {"data.txt", ".data.txt", ".data.txt.bak", "data.txt.k3x9q2ab",
                              ".data.txt.K3X9Q2AB", ".data.txt.k3x9q2a", "..k3x9q2ab"}) {
        EXPECT_FALSE(TemporaryFor(other)) << other;
    }
}

TEST(LeftoverTidy, ACompleteListIsOneTheWriterFinished) {
    struct Case {
        std::string Bytes;
        bool Complete;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", true},
        {"a\r\n\x1A", true}, // what followed a Ctrl-Z is kept as it was
        {"\xEF\xBB\xBF"
         "a\r\n",
         true},
        {"a\r\nb", false},   // cut in a line
        {"a\r\nb\r", false}, // cut between CR and LF
        {"", false},         // nothing written yet: the same as missing
        {"\xEF\xBB\xBF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeftoverTidy::CompleteList(c.Bytes), c.Complete) << c.Bytes;
    }
}

// A missing data.txt comes back from the leftover a kill left between the temporary being
// written and the rename, and only from a leftover that is a whole list of this program's.
TEST(LeftoverTidy, MissingListComesBackOnlyFromACompleteTemporaryOfIt) {
    struct Case {
        const char* What;
        std::string Leaf;  // the file the temporary stands for
        std::string Bytes; // what the temporary holds
        bool ListThere;    // data.txt exists beside it
        bool Recovered;
    };
    const Case cases[] = {
        {"whole temporary", "data.txt", "new\r\nlist\r\n", false, true},
        {"cut temporary", "data.txt", "new\r\nli", false, false},
        {"empty temporary", "data.txt", "", false, false},
        {"temporary of the settings", "pamo.ini", "[SYSTEM]\r\nLeft=1\r\n", false, false},
        {"temporary of the backup", "data.txt.bak", "old\r\n", false, false},
        {"list still there", "data.txt", "new\r\nlist\r\n", true, false},
    };
    const std::time_t now = std::time(nullptr);
    for (const Case& c : cases) {
        const TestFolder dir;
        const std::string temp = TempOf(c.Leaf);
        dir.Write(temp, c.Bytes);
        if (c.ListThere) {
            dir.Write("data.txt", "kept\r\n");
        }
        const WorkFolder folder(dir.Path());
        const LeftoverTidy::Report report = LeftoverTidy::AtStart(folder, now);
        EXPECT_TRUE(report.Result) << c.What;
        if (c.Recovered) {
            EXPECT_EQ(report.RecoveredFrom, temp) << c.What;
            EXPECT_EQ(dir.Read("data.txt"), std::optional<std::string>(c.Bytes)) << c.What;
            EXPECT_EQ(Names(dir), std::vector<std::string>{"data.txt"}) << c.What;
        } else {
            EXPECT_EQ(report.RecoveredFrom, "") << c.What;
            EXPECT_EQ(dir.Read("data.txt"),
                      c.ListThere ? std::optional<std::string>("kept\r\n") : std::nullopt)
                << c.What;
        }
    }
}

TEST(LeftoverTidy, NewestCompleteTemporaryWinsOverOlderAndCutOnes) {
    const TestFolder dir;
    const std::string older = TempOf("data.txt", "aaaaaaaa");
    const std::string newer = TempOf("data.txt", "bbbbbbbb");
    const std::string cut = TempOf("data.txt", "cccccccc");
    dir.Write(older, "older\r\n");
    dir.Write(newer, "newer\r\n");
    dir.Write(cut, "newest but cu");
    Age(dir / older, 300);
    Age(dir / newer, 200);
    Age(dir / cut, 100);
    const WorkFolder folder(dir.Path());
    const LeftoverTidy::Report report = LeftoverTidy::AtStart(folder, std::time(nullptr));
    EXPECT_EQ(report.RecoveredFrom, newer);
    EXPECT_EQ(dir.Read("data.txt"), std::optional<std::string>("newer\r\n"));
    // The others are older than a minute and nobody's: removed.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.txt"});
}

// Leftovers go once nobody can be writing them: this program's own temporaries, and no other
// file however alike its name.
TEST(LeftoverTidy, OnlyThisProgramsOldTemporariesAreRemoved) {
    const TestFolder dir;
    dir.Write("data.txt", "a\r\n");
    const std::string notes = TempOf("notes.txt");
    const std::vector<std::string> own = {TempOf("data.txt"), TempOf("data.txt.bak", "bbbbbbbb"),
                                          TempOf("pamo.ini", "cccccccc")};
    for (const std::string& name : own) {
        dir.Write(name, "x\r\n");
        Age(dir / name, 120);
    }
    dir.Write(notes, "someone else's\r\n");
    Age(dir / notes, 120);
    dir.Write(".data.txt.swp", "an editor's\r\n");
    Age(dir / ".data.txt.swp", 120);
    const WorkFolder folder(dir.Path());
    EXPECT_TRUE(LeftoverTidy::AfterSave(folder, std::time(nullptr)));
    std::vector<std::string> left = {".data.txt.swp", "data.txt", notes};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Names(dir), left);
}

TEST(LeftoverTidy, YoungTemporaryStaysWhereNobodyCanTellItIsUnused) {
    const TestFolder dir;
    dir.Write("data.txt", "a\r\n");
    const std::string temp = TempOf("data.txt");
    dir.Write(temp, "b\r\n");
    const WorkFolder folder(dir.Path());
    const std::time_t now = std::time(nullptr);
    const bool told = !ListLeftovers(folder).empty() && ListLeftovers(folder)[0].Held.has_value();
    EXPECT_TRUE(LeftoverTidy::AfterSave(folder, now));
    // Windows tells that nobody holds it: gone at once. Elsewhere it waits for its minute.
    EXPECT_EQ(dir.Read(temp).has_value(), !told);
    if (!told) {
        EXPECT_TRUE(LeftoverTidy::AfterSave(folder, now + LeftoverTidy::MIN_AGE_SECONDS));
        EXPECT_FALSE(dir.Read(temp).has_value());
    }
}

TEST(LeftoverTidy, SessionShowsTheListItBroughtBackUntilItIsSavedAgain) {
    const TestFolder dir;
    const std::string temp = TempOf("data.txt");
    dir.Write(temp, "first\r\nsecond\r\n");
    QueueSession session(dir.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.CurrentText(), "first");
    EXPECT_EQ(session.RecoveredFrom(), temp);
    const std::vector<std::string> lines = FailureLines(session);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "data.txt がなかったため " + temp + " から復元しました");
    EXPECT_FALSE(dir.Read(temp).has_value());
    // Once the list is written again the notice has done its work.
    ASSERT_TRUE(session.Add("third").Result);
    EXPECT_TRUE(FailureLines(session).empty());
    EXPECT_EQ(dir.Read("data.txt"), std::optional<std::string>("first\r\nsecond\r\nthird\r\n"));
}

TEST(LeftoverTidy, SessionWithoutLeftoversStartsEmptyWhenTheListIsMissing) {
    const TestFolder dir;
    QueueSession session(dir.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.CurrentText(), "");
    EXPECT_EQ(session.RecoveredFrom(), "");
    EXPECT_TRUE(FailureLines(session).empty());
}

} // namespace
} // namespace murvel
