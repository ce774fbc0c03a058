#include "TmpfsMount.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/mount.h>
#include <unistd.h>

namespace murvel {

TmpfsMount::TmpfsMount(std::filesystem::path folder, std::size_t sizeBytes)
    : Folder_(std::move(folder)) {
    if (::geteuid() != 0) {
        Error_ = "mounting a tmpfs needs root";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(Folder_, ec);
    const std::string options = "size=" + std::to_string(sizeBytes) + ",mode=0755";
    if (::mount("tmpfs", Folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        Error_ = std::string("mount tmpfs: ") + std::strerror(errno);
        return;
    }
    Mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
    if (Mounted_) {
        // Lazy, so that a file a failed test left open cannot keep the mount alive.
        ::umount2(Folder_.c_str(), MNT_DETACH);
    }
}

bool TmpfsMount::MakeReadOnly() {
    if (::mount("tmpfs", Folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr) != 0) {
        Error_ = std::string("remount read-only: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace murvel
