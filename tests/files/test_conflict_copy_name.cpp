#include "files/ConflictCopyName.h"

#include <gtest/gtest.h>

#include <string>

namespace murvel {
namespace {

struct NameCase {
    const char* Label;
    const char* Name;
    const char* File;
    bool Copy;
};

class ConflictCopyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ConflictCopyNameTest, TellsACopyOfTheFile) {
    const NameCase& c = GetParam();
    EXPECT_EQ(IsConflictCopyOf(c.Name, c.File), c.Copy) << c.Name << " of " << c.File;
}

// Names as the tools write them; the clients of the last two cannot run here.
const NameCase NAME_CASES[] = {
    {"SyncthingData", "data.sync-conflict-20261218-235055-2N3EHSP.txt", "data.txt", true},
    {"SyncthingLog", "log.sync-conflict-20261218-235055-2N3EHSP.txt", "log.txt", true},
    {"SyncthingSettings", "pamo.sync-conflict-20261218-235055-2N3EHSP.ini", "pamo.ini", true},
    {"SyncthingOfLogIsNotData", "log.sync-conflict-20261218-235055-2N3EHSP.txt", "data.txt", false},
    {"SyncthingOfBackup", "data.txt.sync-conflict-20261218-235055-2N3EHSP.bak", "data.txt", false},
    {"SyncthingOfTemporary", ".data.txt.sync-conflict-20261218-235055-2N3EHSP.k3j9x0qa", "data.txt",
     false},
    {"SyncthingShortDevice", "data.sync-conflict-20261218-235055-2N3EHS.txt", "data.txt", false},
    {"SyncthingLowerDevice", "data.sync-conflict-20261218-235055-2n3ehsp.txt", "data.txt", false},
    {"SyncthingLetterInDate", "data.sync-conflict-2026121X-235055-2N3EHSP.txt", "data.txt", false},
    {"SyncthingOtherStem", "mydata.sync-conflict-20261218-235055-2N3EHSP.txt", "data.txt", false},
    {"SyncthingOtherExtension", "data.sync-conflict-20261218-235055-2N3EHSP.txt.tmp", "data.txt",
     false},
    {"NextcloudData", "data (conflicted copy 2026-12-18 235055).txt", "data.txt", true},
    {"NextcloudLog", "log (conflicted copy 2026-12-18 235055).txt", "log.txt", true},
    {"NextcloudWithUser", "data (conflicted copy alice 2026-12-18 235055).txt", "data.txt", true},
    {"NextcloudSettings", "pamo (conflicted copy 2026-12-18 235055).ini", "pamo.ini", true},
    {"NextcloudNoTime", "data (conflicted copy 2026-12-18).txt", "data.txt", false},
    {"NextcloudShortTime", "data (conflicted copy 2026-12-18 2350).txt", "data.txt", false},
    {"NextcloudOfBackup", "data.txt (conflicted copy 2026-12-18 235055).bak", "data.txt", false},
    {"NextcloudNoParenthesis", "data (conflicted copy 2026-12-18 235055.txt", "data.txt", false},
    {"DropboxData", "data (Ann's conflicted copy 2026-12-18).txt", "data.txt", true},
    {"DropboxLog", "log (Ann's conflicted copy 2026-12-18).txt", "log.txt", true},
    {"DropboxNumbered", "data (Ann's conflicted copy 2026-12-18) (1).txt", "data.txt", true},
    {"DropboxNameWithSpaces", "data (Ann Lee's conflicted copy 2026-12-18).txt", "data.txt", true},
    {"DropboxNonAsciiName", "data (\xe8\x8a\xb1\xe5\xad\x90's conflicted copy 2026-12-18).txt",
     "data.txt", true},
    {"DropboxNoName", "data ('s conflicted copy 2026-12-18).txt", "data.txt", false},
    {"DropboxBadNumber", "data (Ann's conflicted copy 2026-12-18) (x).txt", "data.txt", false},
    {"DropboxWithTime", "data (Ann's conflicted copy 2026-12-18 235055).txt", "data.txt", false},
    {"DropboxOfBackup", "data.txt (Ann's conflicted copy 2026-12-18).bak", "data.txt", false},
    {"TheFileItself", "data.txt", "data.txt", false},
    {"TheBackup", "data.txt.bak", "data.txt", false},
    {"AnEditorsCopy", "data (copy).txt", "data.txt", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ConflictCopyNameTest, ::testing::ValuesIn(NAME_CASES),
                         [](const auto& info) { return std::string(info.param.Label); });

} // namespace
} // namespace murvel
