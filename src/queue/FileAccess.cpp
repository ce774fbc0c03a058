#include "queue/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace murvel {

namespace {

namespace fs = std::filesystem;

std::string PathText(const fs::path& path) {
#ifdef _WIN32
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// The one line a failure leaves on standard error; the program goes on.
void Report(const char* action, const fs::path& path, const std::string& reason) {
    const std::string line =
        "murvel: " + std::string(action) + " " + PathText(path) + ": " + reason + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// Reads all of file; false on a read error (errno set).
bool ReadAll(std::FILE* file, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            return std::ferror(file) == 0;
        }
    }
}

#ifndef _WIN32

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A file without any write permission bit is read-only, also for root, whom the system would
// let write it all the same.
int WriteRefusal(const fs::path& path, const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    if (::access(path.c_str(), W_OK) != 0) {
        return errno;
    }
    return 0;
}

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Cuts the last written bytes off the end of an appended file again, unless someone else has
// appended after them.
void TakeBack(int fd, std::size_t written) {
    if (written == 0) {
        return;
    }
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st {};
    if (end >= static_cast<off_t>(written) && ::fstat(fd, &st) == 0 && st.st_size == end) {
        if (::ftruncate(fd, end - static_cast<off_t>(written)) != 0) {
            return; // nothing more can be done; the failure is reported all the same
        }
    }
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename has happened; a folder that cannot be synced changes nothing
        ::close(fd);
    }
}

#else

int WriteRefusal(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    return 0;
}

std::string LastErrorText() {
    return std::system_category().message(static_cast<int>(GetLastError()));
}

#endif

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    const bool ok = ReadAll(file, bytes);
    std::fclose(file);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> ReadFileForRewrite(const std::filesystem::path& path) {
    errno = 0;
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        const int error = errno;
        if (error == ENOENT) {
            return std::string();
        }
        Report("cannot read", path, ErrnoText(error));
        return std::nullopt;
    }
    std::string bytes;
    errno = 0;
    const bool ok = ReadAll(file, bytes);
    const int error = errno;
    std::fclose(file);
    if (!ok) {
        Report("cannot read", path, ErrnoText(error != 0 ? error : EIO));
        return std::nullopt;
    }
    return bytes;
}

#ifndef _WIN32

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // A link is followed, so that the file it names is replaced and the link stays.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) {
            target = std::move(resolved);
        }
    }

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        Report("cannot write", path, ErrnoText(errno));
        return false;
    }
    if (exists) {
        if (const int refusal = WriteRefusal(target, st); refusal != 0) {
            Report("cannot write", path, ErrnoText(refusal));
            return false;
        }
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());

    fs::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');

    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Report("cannot write", path, ErrnoText(errno));
        return false;
    }
    bool ok = WriteFully(fd, bytes) && ::fchmod(fd, mode) == 0;
    if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keep the owner where allowed (root, or a group the user is in); not fatal otherwise.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, -1, st.st_gid) != 0) {
            errno = 0;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.data(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.data());
        Report("cannot write", path, ErrnoText(error != 0 ? error : EIO));
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (const int refusal = WriteRefusal(path, st); refusal != 0) {
            Report("cannot write", path, ErrnoText(refusal));
            return false;
        }
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        Report("cannot write", path, ErrnoText(errno));
        return false;
    }
    // One write call, so that the whole line lands at the end even when another instance
    // appends to the same file. Whatever part of it a full disk let through is taken back.
    std::size_t written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (error != 0) {
        TakeBack(fd, written);
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        Report("cannot write", path, ErrnoText(error));
        return false;
    }
    return true;
}

#else

bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (const int refusal = WriteRefusal(path); refusal != 0) {
        Report("cannot write", path, ErrnoText(refusal));
        return false;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    fs::path temp;
    int fd = -1;
    int error = 0;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder /
               (L"." + path.filename().wstring() + L"." + std::to_wstring(GetCurrentProcessId()) +
                L"." + std::to_wstring(GetTickCount64() + attempt) + L".tmp");
        error = _wsopen_s(&fd, temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW,
                          _S_IREAD | _S_IWRITE);
        if (error != 0 && error != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        Report("cannot write", path, ErrnoText(error != 0 ? error : EEXIST));
        return false;
    }
    bool ok = true;
    while (ok && !bytes.empty()) {
        const unsigned chunk =
            static_cast<unsigned>(bytes.size() < 0x40000000 ? bytes.size() : 0x40000000);
        const int n = _write(fd, bytes.data(), chunk);
        ok = n > 0;
        if (n == 0) {
            errno = EIO;
        }
        if (ok) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    ok = ok && _commit(fd) == 0;
    error = errno;
    if (_close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        _wremove(temp.c_str());
        Report("cannot write", path, ErrnoText(error != 0 ? error : EIO));
        return false;
    }
    if (!MoveFileExW(temp.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const std::string reason = LastErrorText();
        _wremove(temp.c_str());
        Report("cannot write", path, reason);
        return false;
    }
    return true;
}

bool AppendToFile(const std::filesystem::path& path, std::string_view bytes) {
    if (const int refusal = WriteRefusal(path); refusal != 0) {
        Report("cannot write", path, ErrnoText(refusal));
        return false;
    }
    std::FILE* file = _wfopen(path.c_str(), L"ab");
    if (file == nullptr) {
        Report("cannot write", path, ErrnoText(errno));
        return false;
    }
    // Unbuffered, so that the one fwrite is one write to the file, and whatever part of it a
    // full disk let through can be cut off again.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const __int64 before = _filelengthi64(_fileno(file));
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ok && _commit(_fileno(file)) == 0;
    int error = errno;
    if (!ok && before >= 0) {
        _chsize_s(_fileno(file), before);
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Report("cannot write", path, ErrnoText(error != 0 ? error : EIO));
        return false;
    }
    return true;
}

#endif

} // namespace murvel
