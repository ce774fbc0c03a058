#include "files/FileAccess.h"
#include "files/PosixFileText.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace murvel {

namespace {

FileError FaultError(FileAction action, std::string_view name, FileFault fault) {
    return FileError{action, std::string(name), fault, 0, {}};
}

int Dir(const WorkFolder& folder) {
    return static_cast<int>(folder.Handle());
}

// An owned descriptor.
class Fd final {
public:
    Fd() = default;
    explicit Fd(int fd) : Fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        Reset();
        Fd_ = other.Fd_;
        other.Fd_ = -1;
        return *this;
    }

    int Get() const { return Fd_; }
    bool Valid() const { return Fd_ >= 0; }
    int Release() {
        const int fd = Fd_;
        Fd_ = -1;
        return fd;
    }
    void Reset() {
        if (Fd_ >= 0) {
            ::close(Fd_);
        }
        Fd_ = -1;
    }

private:
    int Fd_ = -1;
};

FileIdentity IdentityOf(const struct stat& st) {
    FileIdentity id;
    id.Device = static_cast<std::uint64_t>(st.st_dev);
    id.Inode = static_cast<std::uint64_t>(st.st_ino);
    id.Size = static_cast<std::uint64_t>(st.st_size);
    id.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ChangedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

bool NoWriteBit(const struct stat& st) {
    // Read-only also for root, whom the system would let write it all the same.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool WriteFully(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A name for a temporary file beside the target, hidden and unlikely to be taken.
std::string TemporaryName(std::string_view leaf) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const unsigned long long mix = static_cast<unsigned long long>(now) * 2654435761u ^
                                   (static_cast<unsigned long long>(::getpid()) << 20) ^
                                   counter.fetch_add(1);
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = "." + std::string(leaf) + ".";
    unsigned long long rest = mix;
    for (int i = 0; i < 8; ++i) {
        name += digits[rest % 36];
        rest /= 36;
    }
    return name;
}

// Where a name finally leads when its links are followed: the folder holding the file and its
// name there. The folder descriptor is owned unless it is the work folder itself.
struct Resolved {
    Fd Owned;
    int Parent = -1;
    std::string Leaf;
};

FileResult Resolve(const WorkFolder& folder, std::string_view name, FileAction action,
                   Resolved& out) {
    out.Parent = Dir(folder);
    out.Leaf = std::string(name);
    for (int hop = 0; hop < 40; ++hop) {
        std::vector<char> target(PATH_MAX);
        const ssize_t n = ::readlinkat(out.Parent, out.Leaf.c_str(), target.data(), target.size());
        if (n < 0) {
            if (errno == EINVAL || errno == ENOENT) {
                return {}; // not a link, or nothing there yet
            }
            return SystemError(action, name, errno);
        }
        std::string link(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = link.rfind('/');
        std::string leaf = slash == std::string::npos ? link : link.substr(slash + 1);
        if (leaf.empty() || leaf == "." || leaf == "..") {
            return SystemError(action, name, EISDIR);
        }
        if (slash != std::string::npos) {
            const std::string dir = slash == 0 ? "/" : link.substr(0, slash);
            const int base = dir.front() == '/' ? AT_FDCWD : out.Parent;
            Fd next(::openat(base, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!next.Valid()) {
                return SystemError(action, name, errno);
            }
            out.Parent = next.Get();
            out.Owned = std::move(next);
        }
        out.Leaf = std::move(leaf);
    }
    return SystemError(action, name, ELOOP);
}

bool IgnorableAttribute(const std::string& key, int error) {
    // Attributes only the system may set; losing them is not the user's loss.
    const bool system = key.rfind("security.", 0) == 0 || key.rfind("trusted.", 0) == 0;
    return system && (error == EPERM || error == EACCES || error == ENOTSUP);
}

// Copies every extended attribute of from to to; the POSIX ACL is one of them.
int CopyAttributes(int from, int to) {
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP ? 0 : errno;
    }
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = ::flistxattr(from, names.data(), names.size());
    if (size < 0) {
        return errno;
    }
    std::vector<char> value;
    for (ssize_t at = 0; at < size;) {
        const std::string key(names.data() + at);
        at += static_cast<ssize_t>(key.size()) + 1;
        const ssize_t length = ::fgetxattr(from, key.c_str(), nullptr, 0);
        if (length < 0) {
            if (errno == ENODATA) {
                continue;
            }
            return errno;
        }
        value.resize(static_cast<std::size_t>(length) + 1);
        const ssize_t got = ::fgetxattr(from, key.c_str(), value.data(), value.size());
        if (got < 0) {
            return errno;
        }
        if (::fsetxattr(to, key.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0 &&
            !IgnorableAttribute(key, errno)) {
            return errno;
        }
    }
    return 0;
}

// Keeps the old file as leaf.bak: a second name for it, put in place by one rename. Best
// effort: a file system without hard links has no backup.
void KeepBackup(int parent, const std::string& leaf) {
    const std::string backup = leaf + ".bak";
    const std::string link = TemporaryName(backup);
    if (::linkat(parent, leaf.c_str(), parent, link.c_str(), 0) != 0) {
        return;
    }
    ::renameat(parent, link.c_str(), parent, backup.c_str());
    // Gone after the rename, unless it named the same file as the backup already did: such a
    // rename does nothing and leaves both names.
    ::unlinkat(parent, link.c_str(), 0);
}

} // namespace

FileRead ReadFolderFile(const WorkFolder& folder, std::string_view name) {
    FileRead read;
    if (FileResult failure = FolderFailure(folder, FileAction::Read, name); !failure) {
        read.Result = failure;
        return read;
    }
    const std::string leaf(name);
    // Looked at before it is opened, so that a FIFO or a device is never opened at all.
    struct stat st {};
    if (::fstatat(Dir(folder), leaf.c_str(), &st, 0) != 0) {
        if (errno == ENOENT) {
            if (folder.Gone()) {
                read.Result = FaultError(FileAction::Read, name, FileFault::FolderGone);
            } else {
                read.Missing = true;
            }
            return read;
        }
        read.Result = SystemError(FileAction::Read, name, errno);
        return read;
    }
    if (!S_ISREG(st.st_mode)) {
        read.Result = FaultError(FileAction::Read, name, FileFault::NotRegular);
        return read;
    }
    Fd fd(::openat(Dir(folder), leaf.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT) {
            read.Missing = true;
            return read;
        }
        read.Result = SystemError(FileAction::Read, name, errno);
        return read;
    }
    if (::fstat(fd.Get(), &st) != 0) {
        read.Result = SystemError(FileAction::Read, name, errno);
        return read;
    }
    if (!S_ISREG(st.st_mode)) {
        read.Result = FaultError(FileAction::Read, name, FileFault::NotRegular);
        return read;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES) {
        read.Result = FaultError(FileAction::Read, name, FileFault::TooLarge);
        return read;
    }
    read.Bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == read.Bytes.size()) {
            // Grown since fstat: read on, but never past the limit.
            if (read.Bytes.size() > MAX_FILE_BYTES) {
                read.Bytes.clear();
                read.Result = FaultError(FileAction::Read, name, FileFault::TooLarge);
                return read;
            }
            read.Bytes.resize(std::min<std::size_t>(read.Bytes.size() * 2, MAX_FILE_BYTES + 1));
        }
        const ssize_t n = ::read(fd.Get(), read.Bytes.data() + have, read.Bytes.size() - have);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            read.Bytes.clear();
            read.Result = SystemError(FileAction::Read, name, errno);
            return read;
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    read.Bytes.resize(have);
    if (::fstat(fd.Get(), &st) == 0) {
        read.Identity = IdentityOf(st);
    }
    return read;
}

std::optional<FileIdentity> IdentifyFolderFile(const WorkFolder& folder, std::string_view name) {
    if (!folder.OpenResult()) {
        return std::nullopt;
    }
    struct stat st {};
    if (::fstatat(Dir(folder), std::string(name).c_str(), &st, 0) != 0) {
        return std::nullopt;
    }
    return IdentityOf(st);
}

FileResult StageFolderFile(const WorkFolder& folder, std::string_view name, std::string_view bytes,
                           StagedFile& staged) {
    constexpr FileAction action = FileAction::Write;
    staged = StagedFile{};
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        return failure;
    }
    if (bytes.size() > MAX_FILE_BYTES) {
        return FaultError(action, name, FileFault::TooLarge);
    }
    Resolved place;
    if (FileResult failure = Resolve(folder, name, action, place); !failure) {
        return failure;
    }
    const int parent = place.Parent;
    const char* leaf = place.Leaf.c_str();

    struct stat st {};
    const bool exists = ::fstatat(parent, leaf, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        return SystemError(action, name, errno);
    }
    Fd old;
    if (exists) {
        if (!S_ISREG(st.st_mode)) {
            return FaultError(action, name, FileFault::NotRegular);
        }
        if (NoWriteBit(st)) {
            return SystemError(action, name, EACCES);
        }
        if (::faccessat(parent, leaf, W_OK, AT_EACCESS) != 0) {
            return SystemError(action, name, errno);
        }
        old = Fd(::openat(parent, leaf, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (!old.Valid()) {
            return SystemError(action, name, errno);
        }
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());

    std::string temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
        temp = TemporaryName(place.Leaf);
        fd = Fd(::openat(parent, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.Valid() && errno != EEXIST) {
            break;
        }
    }
    if (!fd.Valid()) {
        return SystemError(action, name, errno);
    }
    std::size_t written = 0;
    bool ok = WriteFully(fd.Get(), bytes, written);
    int error = ok ? 0 : errno;
    if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // The owner where allowed (root, or a group the user is in); not fatal otherwise.
        if (::fchown(fd.Get(), st.st_uid, st.st_gid) != 0) {
            if (::fchown(fd.Get(), static_cast<uid_t>(-1), st.st_gid) != 0) {
                errno = 0;
            }
        }
    }
    if (ok && ::fchmod(fd.Get(), mode) != 0) {
        ok = false;
        error = errno;
    }
    // After the mode: an ACL carries the group bits itself, and chmod would rewrite its mask.
    if (ok && old.Valid()) {
        error = CopyAttributes(old.Get(), fd.Get());
        ok = error == 0;
    }
    if (ok && ::fsync(fd.Get()) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd.Release()) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlinkat(parent, temp.c_str(), 0);
        return SystemError(action, name, error != 0 ? error : EIO);
    }
    staged.Name = std::string(name);
    staged.Leaf = place.Leaf;
    staged.Temp = std::move(temp);
    staged.Existed = exists;
    return {};
}

FileResult CommitFolderFile(const WorkFolder& folder, StagedFile& staged, bool keepBackup) {
    constexpr FileAction action = FileAction::Write;
    if (staged.Temp.empty()) {
        return SystemError(action, staged.Name, ENOENT);
    }
    Resolved place;
    FileResult result = FolderFailure(folder, action, staged.Name);
    if (result) {
        result = Resolve(folder, staged.Name, action, place);
    }
    // The link moved on meanwhile: the temporary file is not beside the file the name names.
    if (result && place.Leaf != staged.Leaf) {
        result = SystemError(action, staged.Name, ESTALE);
    }
    if (!result) {
        DiscardFolderFile(folder, staged);
        return result;
    }
    const int parent = place.Parent;
    if (staged.Existed && keepBackup) {
        KeepBackup(parent, place.Leaf);
    }
    if (::renameat(parent, staged.Temp.c_str(), parent, place.Leaf.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(parent, staged.Temp.c_str(), 0);
        staged.Temp.clear();
        return SystemError(action, staged.Name, error);
    }
    staged.Temp.clear();
    ::fsync(parent); // the rename has happened; a folder that cannot be synced changes nothing
    return {};
}

void DiscardFolderFile(const WorkFolder& folder, StagedFile& staged) {
    if (staged.Temp.empty()) {
        return;
    }
    Resolved place;
    if (FolderFailure(folder, FileAction::Write, staged.Name) &&
        Resolve(folder, staged.Name, FileAction::Write, place)) {
        ::unlinkat(place.Parent, staged.Temp.c_str(), 0);
    }
    staged.Temp.clear();
}

FileResult ReplaceFolderFile(const WorkFolder& folder, std::string_view name,
                             std::string_view bytes, bool keepBackup) {
    StagedFile staged;
    if (FileResult result = StageFolderFile(folder, name, bytes, staged); !result) {
        return result;
    }
    return CommitFolderFile(folder, staged, keepBackup);
}

FileResult RemoveFolderFile(const WorkFolder& folder, std::string_view name) {
    if (FileResult failure = FolderFailure(folder, FileAction::Write, name); !failure) {
        return failure;
    }
    if (::unlinkat(Dir(folder), std::string(name).c_str(), 0) != 0 && errno != ENOENT) {
        return SystemError(FileAction::Write, name, errno);
    }
    return {};
}

FileResult CutFolderFile(const WorkFolder& folder, std::string_view name, std::uint64_t from,
                         std::uint64_t size) {
    constexpr FileAction action = FileAction::Append;
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        return failure;
    }
    Fd fd(::openat(Dir(folder), std::string(name).c_str(),
                   O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        return SystemError(action, name, errno);
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        return SystemError(action, name, errno);
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != size || from > size) {
        return {}; // not the file it was: left alone
    }
    if (::ftruncate(fd.Get(), static_cast<off_t>(from)) != 0) {
        return SystemError(action, name, errno);
    }
    return {};
}

FileResult AppendFolderFile(const WorkFolder& folder, std::string_view name,
                            std::string_view bytes) {
    constexpr FileAction action = FileAction::Append;
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        return failure;
    }
    const std::string leaf(name);
    struct stat st {};
    if (::fstatat(Dir(folder), leaf.c_str(), &st, 0) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return FaultError(action, name, FileFault::NotRegular);
        }
        if (NoWriteBit(st)) {
            return SystemError(action, name, EACCES);
        }
    } else if (errno != ENOENT) {
        return SystemError(action, name, errno);
    }
    Fd fd(::openat(Dir(folder), leaf.c_str(),
                   O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        return SystemError(action, name, errno);
    }
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return FaultError(action, name, FileFault::NotRegular);
    }
    // One write call, so that the whole line lands at the end even when another program
    // appends to the same file. Whatever part of it a full disk let through is taken back.
    std::size_t written = 0;
    int error = WriteFully(fd.Get(), bytes, written) ? 0 : errno;
    if (error == 0 && ::fsync(fd.Get()) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (error != 0 && written > 0) {
        // Only when nobody appended after us.
        const off_t end = ::lseek(fd.Get(), 0, SEEK_CUR);
        if (::fstat(fd.Get(), &st) == 0 && st.st_size == end &&
            end >= static_cast<off_t>(written)) {
            if (::ftruncate(fd.Get(), end - static_cast<off_t>(written)) != 0) {
                errno = 0; // nothing more can be done; the failure is told all the same
            }
        }
    }
    if (::close(fd.Release()) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        return SystemError(action, name, error);
    }
    return {};
}

} // namespace murvel
