// What Windows adds to the leftovers of a replace: the system tells whether a process holds a
// temporary, and older versions' use of the system's replace left the old file aside under a
// name of the system's. The rename that replaces keeps what the system's replace kept.
#include "queue/LeftoverTidy.h"

#include "TestFolder.h"
#include "files/FileAccess.h"
#include "files/FolderLeftovers.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <windows.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace murvel {
namespace {

using test::TestFolder;
namespace fs = std::filesystem;

void Age(const fs::path& path, int seconds) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
}

TEST(LeftoverTidyWin, HeldTemporaryStaysAndOneNobodyHoldsGoesAtOnce) {
    const TestFolder dir;
    dir.Write("data.txt", "a\r\n");
    const std::string held = ".data.txt.aaaaaaaa.tmp";
    const std::string free = ".data.txt.bbbbbbbb.tmp";
    dir.Write(held, "b\r\n");
    dir.Write(free, "c\r\n");
    Age(dir / held, 600);
    // As the writer holds its temporary: shared with nobody.
    const HANDLE writer =
        CreateFileW((dir / held).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const WorkFolder folder(dir.Path());
    EXPECT_TRUE(LeftoverTidy::AfterSave(folder, std::time(nullptr)));
    // Looked for by name: held so, it cannot be opened to be read.
    EXPECT_TRUE(fs::exists(dir / held));
    EXPECT_FALSE(fs::exists(dir / free));
    CloseHandle(writer);
    EXPECT_TRUE(LeftoverTidy::AfterSave(folder, std::time(nullptr)));
    EXPECT_FALSE(fs::exists(dir / held));
}

// The system's replace moved the old list aside and was killed before the new one came in:
// the new one, whole in its temporary, comes back; without it the old one does, but never an
// old settings file.
TEST(LeftoverTidyWin, ListMovedAsideByTheSystemsReplaceComesBack) {
    struct Case {
        const char* What;
        const char* Temporary; // the new list in this program's temporary, or null
        const char* Aside;     // the old file under the system's name
        std::optional<std::string> List;
    };
    const Case cases[] = {
        {"both", "new\r\n", "old\r\n", "new\r\n"},
        {"only the old list", nullptr, "old\r\n", "old\r\n"},
        {"old settings", nullptr, "[SYSTEM]\r\nLeft=4\r\n", std::nullopt},
        {"old list cut", nullptr, "ol", std::nullopt},
    };
    for (const Case& c : cases) {
        const TestFolder dir;
        dir.Write("rf1A2B.tmp", c.Aside);
        if (c.Temporary != nullptr) {
            dir.Write(".data.txt.k3x9q2ab.tmp", c.Temporary);
        }
        const WorkFolder folder(dir.Path());
        // Found by a start a minute after the kill.
        const LeftoverTidy::Report report =
            LeftoverTidy::AtStart(folder, std::time(nullptr) + LeftoverTidy::MIN_AGE_SECONDS);
        EXPECT_TRUE(report.Result) << c.What;
        EXPECT_EQ(dir.Read("data.txt"), c.List) << c.What;
        EXPECT_EQ(report.RecoveredFrom.empty(), !c.List) << c.What;
        EXPECT_FALSE(dir.Read("rf1A2B.tmp").has_value()) << c.What;
        EXPECT_FALSE(dir.Read(".data.txt.k3x9q2ab.tmp").has_value()) << c.What;
        const DWORD attributes = GetFileAttributesW((dir / "data.txt").c_str());
        if (c.List) {
            EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << c.What;
        }
    }
}

// The system's files named like its own leftovers, written a moment ago: not touched.
TEST(LeftoverTidyWin, YoungFileUnderTheSystemsNameStays) {
    const TestFolder dir;
    dir.Write("data.txt", "a\r\n");
    dir.Write("rfFFFF.tmp", "b\r\n");
    const WorkFolder folder(dir.Path());
    EXPECT_TRUE(LeftoverTidy::AfterSave(folder, std::time(nullptr)));
    EXPECT_TRUE(dir.Read("rfFFFF.tmp").has_value());
}

// What the rename that replaces must carry over from the old file, as the system's replace
// did: its attributes and its access list.
TEST(ReplaceFolderFileWin, NewFileKeepsTheOldOnesAttributesAndAccessList) {
    const TestFolder dir;
    dir.Write("data.txt", "old\r\n");
    const std::wstring path = (dir / "data.txt").wstring();
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), kept));
    // Everyone may read it, and nothing comes down from the folder.
    EXPLICIT_ACCESSW everyone{};
    wchar_t world[] = L"EVERYONE";
    BuildExplicitAccessWithNameW(&everyone, world, GENERIC_ALL, SET_ACCESS, NO_INHERITANCE);
    PACL acl = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &everyone, nullptr, &acl), static_cast<DWORD>(ERROR_SUCCESS));
    const DWORD set =
        SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, acl, nullptr);
    LocalFree(acl);
    const auto dacl = [&](SECURITY_DESCRIPTOR_CONTROL& control) {
        PACL list = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        DWORD count = 0;
        if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &list, nullptr, &descriptor) == ERROR_SUCCESS) {
            DWORD revision = 0;
            GetSecurityDescriptorControl(descriptor, &control, &revision);
            count = list != nullptr ? list->AceCount : 0;
            LocalFree(descriptor);
        }
        return count;
    };
    SECURITY_DESCRIPTOR_CONTROL before = 0;
    const DWORD acesBefore = dacl(before);

    const WorkFolder folder(dir.Path());
    ASSERT_TRUE(ReplaceFolderFile(folder, "data.txt", "new\r\n"));
    EXPECT_EQ(dir.Read("data.txt"), std::optional<std::string>("new\r\n"));
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & (kept | FILE_ATTRIBUTE_READONLY), kept);
    SECURITY_DESCRIPTOR_CONTROL after = 0;
    EXPECT_EQ(dacl(after), acesBefore);
    if (set == ERROR_SUCCESS) {
        EXPECT_EQ(after & SE_DACL_PROTECTED, before & SE_DACL_PROTECTED);
    }
}

} // namespace
} // namespace murvel
