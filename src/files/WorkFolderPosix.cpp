#include "files/WorkFolder.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murvel {

namespace {

FileError FolderError(FileAction action, int code) {
    return FileError{action, std::string(), FileFault::System, code,
                     std::generic_category().message(code)};
}

} // namespace

WorkFolder::WorkFolder(const std::filesystem::path& folder) : Opened_(folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Open_ = FolderError(FileAction::Read, errno);
        return;
    }
    Handle_ = fd;
}

WorkFolder::~WorkFolder() {
    if (Handle_ >= 0) {
        ::close(static_cast<int>(Handle_));
    }
}

std::filesystem::path WorkFolder::CurrentPath() const {
    if (Handle_ < 0) {
        return Opened_;
    }
    // The kernel knows where the folder is now, however it was renamed or moved since.
    const std::string link = "/proc/self/fd/" + std::to_string(Handle_);
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size() || target[0] != '/') {
        return Opened_;
    }
    target.resize(static_cast<std::size_t>(n));
    return target;
}

bool WorkFolder::Gone() const {
    struct stat st {};
    return Handle_ >= 0 && ::fstat(static_cast<int>(Handle_), &st) == 0 && st.st_nlink == 0;
}

FileResult WorkFolder::Lock(std::chrono::milliseconds wait) const {
    if (!Open_) {
        FileError error = Open_.Error();
        error.Action = FileAction::Lock;
        return error;
    }
    if (LockDepth_ > 0) {
        ++LockDepth_;
        return {};
    }
    const int fd = static_cast<int>(Handle_);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            break;
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
            // A file system without locks: commands still run, only unordered.
            break;
        }
        if (error != EWOULDBLOCK) {
            return FolderError(FileAction::Lock, error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return FileError{FileAction::Lock, std::string(), FileFault::LockBusy, 0, {}};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    LockDepth_ = 1;
    return {};
}

void WorkFolder::Unlock() const {
    if (LockDepth_ == 0) {
        return;
    }
    if (--LockDepth_ == 0) {
        ::flock(static_cast<int>(Handle_), LOCK_UN);
    }
}

} // namespace murvel
