#include "files/FolderFiles.h"
#include "files/PosixFileText.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace murvel {

FileResult ListFolderFiles(const WorkFolder& folder, std::vector<std::string>& names) {
    names.clear();
    if (FileResult failed = FolderFailure(folder, FileAction::Read, ""); !failed) {
        return failed;
    }
    // A descriptor of its own: closedir closes what fdopendir was given.
    const int fd =
        ::openat(static_cast<int>(folder.Handle()), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return SystemError(FileAction::Read, "", errno);
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int code = errno;
        ::close(fd);
        return SystemError(FileAction::Read, "", code);
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    const int code = errno;
    ::closedir(dir);
    if (code != 0) {
        return SystemError(FileAction::Read, "", code);
    }
    return {};
}

} // namespace murvel
