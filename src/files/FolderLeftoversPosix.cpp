#include "files/FolderLeftovers.h"
#include "files/PosixFileText.h"
#include "files/TemporaryName.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murvel {

namespace {

int Dir(const WorkFolder& folder) {
    return static_cast<int>(folder.Handle());
}

} // namespace

// The names ReplaceFolderFile gives its temporaries here have no suffix.
std::optional<std::string> TemporaryFor(std::string_view name) {
    return LeafOfTemporary(name, "");
}

std::vector<Leftover> ListLeftovers(const WorkFolder& folder) {
    std::vector<Leftover> found;
    if (!folder.OpenResult()) {
        return found;
    }
    // A descriptor of its own: closedir closes the one it is given.
    const int fd = ::openat(Dir(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return found;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::string> of = TemporaryFor(entry->d_name);
        struct stat st {};
        if (!of || ::fstatat(Dir(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        Leftover leftover;
        leftover.Name = entry->d_name;
        leftover.For = *of;
        leftover.Modified = st.st_mtim.tv_sec;
        found.push_back(std::move(leftover));
    }
    ::closedir(dir);
    return found;
}

FileResult RemoveLeftover(const WorkFolder& folder, std::string_view name) {
    const std::string leaf(name);
    if (::unlinkat(Dir(folder), leaf.c_str(), 0) != 0 && errno != ENOENT) {
        return SystemError(FileAction::Write, name, errno);
    }
    return {};
}

FileResult RestoreLeftover(const WorkFolder& folder, std::string_view name,
                           std::string_view target) {
    const std::string from(name);
    const std::string to(target);
    // A second name first, which fails when target exists, then the temporary name dropped.
    if (::linkat(Dir(folder), from.c_str(), Dir(folder), to.c_str(), 0) != 0) {
        return SystemError(FileAction::Write, target, errno);
    }
    ::unlinkat(Dir(folder), from.c_str(), 0);
    return {};
}

} // namespace murvel
