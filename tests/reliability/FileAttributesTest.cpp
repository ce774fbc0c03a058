// What a save keeps of the file it replaces: the owner, the group, the mode, the extended
// attributes and the ACL; a link is followed, also when it dangles; other hard links keep the
// previous content whole.
#include "ChildProcess.h"
#include "TestFolder.h"
#include "queue/TaskListFile.h"
#include "session/QueueSession.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace murvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* ACL_ATTRIBUTE = "system.posix_acl_access";

std::optional<std::string> Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(n));
    return value;
}

int Shell(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str());
}

// The program's files in a folder of their own.
class FileAttributesTest : public testing::Test {
protected:
    void SetUp() override {
        Dir_.Write(std::string(TASK_LIST_FILE), "a\r\nb\r\n");
        Dir_.Write(std::string(SETTINGS_FILE), "[SYSTEM]\r\nTransparent=200\r\n");
    }

    // Gives path the attributes a user or a sync tool might: a user attribute, an ACL entry
    // for another user, an owner and group not the program's.
    void Decorate(const fs::path& path) {
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        if (::setxattr(path.c_str(), "user.origin", "synced", 6, 0) != 0) {
            GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
        }
        if (Shell("setfacl -m u:" + std::to_string(NOBODY) + ":rw '" + path.string() + "'") != 0) {
            GTEST_SKIP() << "setfacl failed or is missing (Debian package acl)";
        }
        if (IsRoot()) {
            ASSERT_EQ(::chown(path.c_str(), NOBODY, NOBODY), 0);
        }
    }

    test::TestFolder Dir_;
};

TEST_F(FileAttributesTest, SaveKeepsOwnerModeAttributesAndAcl) {
    for (const std::string_view name : {TASK_LIST_FILE, SETTINGS_FILE}) {
        const fs::path path = Dir_.Path() / name;
        Decorate(path);
        if (IsSkipped()) {
            return;
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const std::optional<std::string> acl = Attribute(path, ACL_ATTRIBUTE);
        ASSERT_TRUE(acl) << "setfacl left no ACL";

        QueueSession session(Dir_.Path());
        ASSERT_TRUE(session.Start());
        if (name == TASK_LIST_FILE) {
            ASSERT_TRUE(session.Add("c").Result);
            EXPECT_EQ(Dir_.Read(name), "a\r\nb\r\nc\r\n");
        } else {
            Settings settings;
            ASSERT_TRUE(session.LoadSettings(settings));
            ASSERT_TRUE(session.SaveSettings(settings, 5, 6));
        }

        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino) << name << " was not replaced";
        // With an ACL the group bits are its mask: they must not widen.
        EXPECT_EQ(after.st_mode, before.st_mode) << name;
        EXPECT_EQ(after.st_uid, before.st_uid) << name;
        EXPECT_EQ(after.st_gid, before.st_gid) << name;
        EXPECT_EQ(Attribute(path, "user.origin"), "synced") << name;
        EXPECT_EQ(Attribute(path, ACL_ATTRIBUTE), acl) << name;
    }
}

TEST_F(FileAttributesTest, DanglingLinkGetsItsTargetCreatedAndStays) {
    fs::create_directory(Dir_.Path() / "synced");
    fs::remove(Dir_.Path() / TASK_LIST_FILE);
    fs::create_symlink("synced/list.txt", Dir_.Path() / TASK_LIST_FILE);
    QueueSession session(Dir_.Path());
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.ComputeView().Count, 0);
    ASSERT_TRUE(session.Add("first").Result);
    EXPECT_TRUE(fs::is_symlink(Dir_.Path() / TASK_LIST_FILE));
    EXPECT_EQ(fs::read_symlink(Dir_.Path() / TASK_LIST_FILE), "synced/list.txt");
    EXPECT_EQ(Dir_.Read("synced/list.txt"), "first\r\n");
    ASSERT_TRUE(session.Add("second").Result);
    EXPECT_EQ(Dir_.Read("synced/list.txt"), "first\r\nsecond\r\n");
    EXPECT_EQ(Dir_.Read("synced/list.txt.bak"), "first\r\n");
    EXPECT_TRUE(fs::is_symlink(Dir_.Path() / TASK_LIST_FILE));
}

TEST_F(FileAttributesTest, LinkIntoAMissingFolderFailsAndCreatesNothing) {
    fs::remove(Dir_.Path() / TASK_LIST_FILE);
    fs::create_symlink("unmounted/list.txt", Dir_.Path() / TASK_LIST_FILE);
    QueueSession session(Dir_.Path());
    ASSERT_TRUE(session.Start());
    const CommandOutcome added = session.Add("first");
    ASSERT_FALSE(added.Result);
    EXPECT_EQ(added.Result.Error().Code, ENOENT);
    EXPECT_TRUE(session.HasUnsaved());
    EXPECT_FALSE(fs::exists(Dir_.Path() / "unmounted"));
    EXPECT_TRUE(fs::is_symlink(Dir_.Path() / TASK_LIST_FILE));
}

TEST_F(FileAttributesTest, OtherHardLinksKeepThePreviousContentWhole) {
    // The rename replaces the name in the folder; a second name of the old file, made by the
    // user, keeps what the file held, as a copy would.
    fs::create_hard_link(Dir_.Path() / TASK_LIST_FILE, Dir_.Path() / "other-name.txt");
    QueueSession session(Dir_.Path());
    ASSERT_TRUE(session.Start());
    std::string expected = "a\r\nb\r\n";
    for (int i = 0; i < 20; ++i) {
        const std::string text = "task " + std::to_string(i);
        ASSERT_TRUE(session.Add(text).Result);
        expected += text + "\r\n";
        EXPECT_EQ(Dir_.Read(TASK_LIST_FILE), expected);
        EXPECT_EQ(Dir_.Read("other-name.txt"), "a\r\nb\r\n");
    }
    struct stat list {};
    ASSERT_EQ(::stat((Dir_.Path() / TASK_LIST_FILE).c_str(), &list), 0);
    EXPECT_EQ(list.st_nlink, 1u) << "the new file is linked only under its own name";
    struct stat other {};
    ASSERT_EQ(::stat((Dir_.Path() / "other-name.txt").c_str(), &other), 0);
    EXPECT_EQ(other.st_nlink, 1u) << "the backup has moved on to a later version";
}

} // namespace
} // namespace murvel
