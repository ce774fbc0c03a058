#include "files/FileAccess.h"
#include "files/WinFileText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <winioctl.h>

#include <aclapi.h>

namespace murvel {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// How long a file that another program holds open for a moment (another instance, an indexer,
// a virus scanner, an editor) is waited for.
constexpr std::chrono::milliseconds BUSY_WAIT{2000};

// The rename of Windows 10 1607 on (FileRenameInfoEx and its flags), which the headers give
// only for builds aimed at it; older systems refuse it and the plain rename is used.
constexpr auto RENAME_INFO_EX = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD RENAME_REPLACE_IF_EXISTS = 0x1;
constexpr DWORD RENAME_POSIX_SEMANTICS = 0x2;

// The largest piece one ReadFile or WriteFile call is given.
constexpr std::size_t IO_CHUNK = 1u << 30;

// The read-only attribute, told as the system tells a refused write.
FileError ReadOnlyError(FileAction action, std::string_view name) {
    return SystemError(action, name, ERROR_ACCESS_DENIED);
}

FileError FaultError(FileAction action, std::string_view name, FileFault fault) {
    return FileError{action, std::string(name), fault, 0, {}};
}

// An owned handle.
class Handle final {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : Handle_(handle) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept {
        Reset();
        Handle_ = other.Handle_;
        other.Handle_ = INVALID_HANDLE_VALUE;
        return *this;
    }

    HANDLE Get() const { return Handle_; }
    bool Valid() const { return Handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; false (GetLastError set) when the close failed.
    bool Close() {
        const bool ok = Handle_ == INVALID_HANDLE_VALUE || CloseHandle(Handle_) != 0;
        Handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    void Reset() {
        if (Handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(Handle_);
        }
        Handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE Handle_ = INVALID_HANDLE_VALUE;
};

// Another program has the file open in a way that excludes this use, most likely for a moment.
bool Busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
           error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_USER_MAPPED_FILE;
}

// Waits between the tries of one operation on a busy file, in short steps until BUSY_WAIT is
// spent; false when it is.
class BusyWait final {
public:
    bool Again() {
        if (std::chrono::steady_clock::now() >= Deadline_) {
            return false;
        }
        std::this_thread::sleep_for(Pause_);
        Pause_ = std::min(Pause_ * 2, std::chrono::milliseconds(50));
        return true;
    }

private:
    std::chrono::steady_clock::time_point Deadline_ = std::chrono::steady_clock::now() + BUSY_WAIT;
    std::chrono::milliseconds Pause_{5};
};

// CreateFileW, tried again for a while when another program has the file open exclusively.
Handle Open(const std::wstring& path, DWORD access, DWORD creation, DWORD flags) {
    BusyWait wait;
    for (;;) {
        HANDLE handle =
            CreateFileW(path.c_str(), access, SHARE_ALL, nullptr, creation, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            return Handle(handle);
        }
        const DWORD error = GetLastError();
        // Denied access is no passing state when a file is opened: not waited for.
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) || !wait.Again()) {
            SetLastError(error);
            return Handle();
        }
    }
}

// path without the \\?\ prefix that LongPath gives it.
std::wstring ShortPath(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + path.substr(8);
    }
    if (path.compare(0, 4, L"\\\\?\\") == 0) {
        return path.substr(4);
    }
    return path;
}

// The path of the file behind handle, links followed, with its \\?\ prefix; empty when unknown.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD n =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) {
            return {};
        }
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(static_cast<std::size_t>(n) + 1);
    }
    return {};
}

std::wstring ParentOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

std::wstring LeafOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool NotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::int64_t UnixNs(std::int64_t ticks) {
    // FILETIME counts 100 ns from 1601; far-off dates are clamped instead of overflowing.
    constexpr std::int64_t from1601 = 116444736000000000;
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 100;
    const std::int64_t since = ticks - from1601;
    return std::clamp(since, -limit, limit) * 100;
}

bool IdentityOf(HANDLE handle, FileIdentity& id) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    id.Device = info.dwVolumeSerialNumber;
    id.Inode = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    id.Size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    const std::uint64_t written = static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime)
                                      << 32 |
                                  info.ftLastWriteTime.dwLowDateTime;
    id.ModifiedNs = UnixNs(static_cast<std::int64_t>(written));
    // The change time also moves with a rename over the file or a change of its attributes.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)) {
        id.ChangedNs = UnixNs(basic.ChangeTime.QuadPart);
    }
    return true;
}

bool IsDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteAll(HANDLE handle, std::string_view bytes, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min(bytes.size() - written, IO_CHUNK));
        DWORD n = 0;
        if (!WriteFile(handle, bytes.data() + written, chunk, &n, nullptr)) {
            return false;
        }
        if (n == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        written += n;
    }
    return true;
}

// A name for a temporary file beside the target, unlikely to be taken.
std::wstring TemporaryName(const std::wstring& leaf) {
    static std::atomic<unsigned> counter{0};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const unsigned long long mix = static_cast<unsigned long long>(now.QuadPart) * 2654435761u ^
                                   (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^
                                   counter.fetch_add(1);
    static const wchar_t digits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
    std::wstring name = L"." + leaf + L".";
    unsigned long long rest = mix;
    for (int i = 0; i < 8; ++i) {
        name += digits[rest % 36];
        rest /= 36;
    }
    return name + L".tmp";
}

// A wide path kept in a byte string as it is, so that no conversion can change it.
std::string WideBytes(const std::wstring& path) {
    return std::string(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(wchar_t));
}

std::wstring FromWideBytes(const std::string& bytes) {
    std::wstring path(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(path.data(), bytes.data(), path.size() * sizeof(wchar_t));
    return path;
}

std::uint32_t Word32(const std::vector<unsigned char>& buffer, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, buffer.data() + at, sizeof value);
    return value;
}

std::uint16_t Word16(const std::vector<unsigned char>& buffer, std::size_t at) {
    std::uint16_t value = 0;
    std::memcpy(&value, buffer.data() + at, sizeof value);
    return value;
}

// Where the symbolic link at path points, as a path of its own; empty when path is a reparse
// point of another kind (a cloud placeholder, a deduplicated file), which is a file itself.
FileResult LinkTarget(const std::wstring& path, FileAction action, std::string_view name,
                      std::wstring& target) {
    target.clear();
    Handle link(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.Valid()) {
        return SystemError(action, name, GetLastError());
    }
    std::vector<unsigned char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                         static_cast<DWORD>(data.size()), &got, nullptr)) {
        return SystemError(action, name, GetLastError());
    }
    // The symbolic link's reparse data: tag, lengths, then the names from byte 20 on.
    constexpr std::size_t names = 20;
    if (got < names || Word32(data, 0) != IO_REPARSE_TAG_SYMLINK) {
        return {};
    }
    const std::size_t offset = Word16(data, 8);
    const std::size_t length = Word16(data, 10);
    const bool relative = (Word32(data, 16) & 1) != 0; // SYMLINK_FLAG_RELATIVE
    if (names + offset + length > got || length == 0) {
        return SystemError(action, name, ERROR_INVALID_REPARSE_DATA);
    }
    std::wstring link_path(length / sizeof(wchar_t), L'\0');
    std::memcpy(link_path.data(), data.data() + names + offset, length);
    if (relative) {
        // Made whole and with its ".." steps taken, which a \\?\ path does not do itself.
        target = LongPath(Join(ShortPath(ParentOf(path)), link_path));
    } else if (link_path.compare(0, 4, L"\\??\\") == 0) {
        target = L"\\\\?\\" + link_path.substr(4);
    } else {
        target = LongPath(link_path);
    }
    return {};
}

// Where name in the folder finally leads when its symbolic links are followed.
FileResult Resolve(const std::wstring& folder, std::string_view name, FileAction action,
                   std::wstring& path) {
    path = Join(folder, WideFromUtf8Name(name));
    for (int hop = 0; hop < 40; ++hop) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return {};
        }
        std::wstring next;
        if (FileResult failure = LinkTarget(path, action, name, next); !failure) {
            return failure;
        }
        if (next.empty()) {
            return {};
        }
        path = std::move(next);
    }
    return SystemError(action, name, ERROR_CANT_RESOLVE_FILENAME);
}

// Keeps the old file as leaf.bak: a second name for it, put in place by one rename. Best
// effort: a file system without hard links has no backup.
void KeepBackup(const std::wstring& target) {
    const std::wstring folder = ParentOf(target);
    const std::wstring backup = target + L".bak";
    const std::wstring link = Join(folder, TemporaryName(LeafOf(backup)));
    if (!CreateHardLinkW(link.c_str(), target.c_str(), nullptr)) {
        return;
    }
    MoveFileExW(link.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
    // Gone after the move, unless the move failed or both names were one file already.
    DeleteFileW(link.c_str());
}

// Waits until no other program holds target open without letting it be deleted, which a
// rename over it and its backup link both need; false (GetLastError set) when wait runs out.
bool WaitDeletable(const std::wstring& target, BusyWait& wait) {
    for (;;) {
        HANDLE probe =
            CreateFileW(target.c_str(), DELETE, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            CloseHandle(probe);
            return true;
        }
        const DWORD error = GetLastError();
        if (NotFound(error)) {
            return true; // gone meanwhile: PutInPlace creates it
        }
        if (!Busy(error) || !wait.Again()) {
            SetLastError(error);
            return false;
        }
    }
}

// The rename that replaces target even while another program holds it open (shared for
// deleting, as editors share it): POSIX semantics, Windows 10 1607 on. False (GetLastError set)
// where the system has no such rename.
bool PosixRename(const std::wstring& temp, const std::wstring& target) {
    Handle file(CreateFileW(temp.c_str(), DELETE | SYNCHRONIZE, SHARE_ALL, nullptr, OPEN_EXISTING,
                            0, nullptr));
    if (!file.Valid()) {
        return false;
    }
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // The flags share their place with the older ReplaceIfExists, whichever the headers give.
    const DWORD flags = RENAME_REPLACE_IF_EXISTS | RENAME_POSIX_SEMANTICS;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, target.data(), nameBytes);
    return SetFileInformationByHandle(file.Get(), RENAME_INFO_EX, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

// Where no rename may replace a file that another program holds open (shared for deleting,
// as an editor shares it, on a system without the rename above), the old file is renamed
// aside first and the new one moved in. A kill between the two leaves the new list whole in
// its temporary, which the next start brings back; the old one, aside, is removed once its
// holder lets it go.
bool MoveAsideAndIn(const std::wstring& temp, const std::wstring& target) {
    const std::wstring aside = Join(ParentOf(target), TemporaryName(LeafOf(target)));
    if (!MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return false;
    }
    if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(aside.c_str());
        return true;
    }
    const DWORD error = GetLastError();
    MoveFileExW(aside.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    SetLastError(error);
    return false;
}

// Puts temp in the place of target by one rename that replaces it, waiting while another
// program holds target open. Never a sequence that leaves a moment without the file: a kill
// at any point leaves either the old file or the new one under its name.
bool PutInPlace(const std::wstring& temp, const std::wstring& target, BusyWait& wait) {
    for (;;) {
        if (PosixRename(temp, target) ||
            MoveFileExW(temp.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return true;
        }
        const DWORD error = GetLastError();
        if (Busy(error) && MoveAsideAndIn(temp, target)) {
            return true;
        }
        if (!Busy(error) || !wait.Again()) {
            SetLastError(error);
            return false;
        }
    }
}

// What the rename would lose of the old file: its attributes and its access list, given to
// the new one before it takes the old one's place. Best effort, as the system's replace was:
// a list that cannot be copied leaves the one the folder gives.
void TakeOver(HANDLE old, HANDLE temp, DWORD attributes) {
    constexpr DWORD kept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (attributes & kept) != 0 ? attributes & kept : FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(temp, FileBasicInfo, &basic, sizeof basic);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(old, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                        nullptr, &descriptor) != ERROR_SUCCESS) {
        return;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    if (dacl != nullptr && GetSecurityDescriptorControl(descriptor, &control, &revision)) {
        // A protected list stays protected; otherwise what the folder hands down comes anew.
        const SECURITY_INFORMATION which =
            DACL_SECURITY_INFORMATION |
            ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION);
        SetSecurityInfo(temp, SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr);
    }
    LocalFree(descriptor);
}

} // namespace

FileRead ReadFolderFile(const WorkFolder& folder, std::string_view name) {
    constexpr FileAction action = FileAction::Read;
    FileRead read;
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        read.Result = failure;
        return read;
    }
    Handle file;
    for (int attempt = 0; !file.Valid(); ++attempt) {
        const std::wstring dir = FolderPath(folder);
        const std::wstring path = Join(dir, WideFromUtf8Name(name));
        file = Open(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
        if (file.Valid()) {
            break;
        }
        const DWORD error = GetLastError();
        if (NotFound(error)) {
            if (folder.Gone()) {
                read.Result = FaultError(action, name, FileFault::FolderGone);
                return read;
            }
            if (attempt < 3 && FolderPath(folder) != dir) {
                continue; // the folder was renamed meanwhile: look again under its new name
            }
            read.Missing = true;
            return read;
        }
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            read.Result = FaultError(action, name, FileFault::NotRegular);
            return read;
        }
        read.Result = SystemError(action, name, error);
        return read;
    }
    if (!IsDiskFile(file.Get())) {
        read.Result = FaultError(action, name, FileFault::NotRegular);
        return read;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        read.Result = SystemError(action, name, GetLastError());
        return read;
    }
    if (size.QuadPart < 0 || static_cast<std::uintmax_t>(size.QuadPart) > MAX_FILE_BYTES) {
        read.Result = FaultError(action, name, FileFault::TooLarge);
        return read;
    }
    read.Bytes.resize(static_cast<std::size_t>(size.QuadPart) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == read.Bytes.size()) {
            // Grown since its size was asked: read on, but never past the limit.
            if (read.Bytes.size() > MAX_FILE_BYTES) {
                read.Bytes.clear();
                read.Result = FaultError(action, name, FileFault::TooLarge);
                return read;
            }
            read.Bytes.resize(std::min<std::size_t>(read.Bytes.size() * 2, MAX_FILE_BYTES + 1));
        }
        const DWORD chunk = static_cast<DWORD>(std::min(read.Bytes.size() - have, IO_CHUNK));
        DWORD n = 0;
        if (!ReadFile(file.Get(), read.Bytes.data() + have, chunk, &n, nullptr)) {
            const DWORD error = GetLastError();
            read.Bytes.clear();
            read.Result = SystemError(action, name, error);
            return read;
        }
        if (n == 0) {
            break;
        }
        have += n;
    }
    read.Bytes.resize(have);
    IdentityOf(file.Get(), read.Identity);
    return read;
}

std::optional<FileIdentity> IdentifyFolderFile(const WorkFolder& folder, std::string_view name) {
    if (!folder.OpenResult()) {
        return std::nullopt;
    }
    // Attributes only: no program's sharing mode keeps this out.
    const std::wstring path = Join(FolderPath(folder), WideFromUtf8Name(name));
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    FileIdentity id;
    if (!file.Valid() || !IdentityOf(file.Get(), id)) {
        return std::nullopt;
    }
    return id;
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
    std::wstring target;
    if (FileResult failure = Resolve(FolderPath(folder), name, action, target); !failure) {
        return failure;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (const DWORD error = exists ? 0 : GetLastError(); !exists && error != ERROR_FILE_NOT_FOUND) {
        return SystemError(action, name, error);
    }
    Handle old;
    if (exists) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return FaultError(action, name, FileFault::NotRegular);
        }
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return ReadOnlyError(action, name);
        }
        old = Handle(CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, SHARE_ALL,
                                 nullptr, OPEN_EXISTING, 0, nullptr));
        if (!old.Valid() && GetLastError() == ERROR_ACCESS_DENIED) {
            // A file whose access list the user may not read is replaced all the same; it
            // then gets the list the folder gives.
            old = Handle(CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
        }
        if (!old.Valid()) {
            return SystemError(action, name, GetLastError());
        }
        if (!IsDiskFile(old.Get())) {
            return FaultError(action, name, FileFault::NotRegular);
        }
        // Where the file really is, also through links the walk above cannot see: Wine shows
        // a POSIX symbolic link as a plain file.
        if (std::wstring real = FinalPath(old.Get()); !real.empty()) {
            target = std::move(real);
        }
    }

    const std::wstring place = ParentOf(target);
    const std::wstring leaf = LeafOf(target);
    std::wstring temp;
    Handle file;
    DWORD error = 0;
    for (int attempt = 0; attempt < 100 && !file.Valid(); ++attempt) {
        temp = Join(place, TemporaryName(leaf));
        // Hidden while it is only a temporary, and nobody else's until it is in place.
        file = Handle(CreateFileW(temp.c_str(), GENERIC_WRITE | WRITE_DAC, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
        error = GetLastError();
        if (!file.Valid() && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (!file.Valid()) {
        return SystemError(action, name, error);
    }
    std::size_t written = 0;
    bool ok = WriteAll(file.Get(), bytes, written);
    if (ok && exists) {
        TakeOver(old.Get(), file.Get(), attributes);
    } else if (ok) {
        // Not hidden once in place.
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
        ok = SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof basic) != 0;
    }
    ok = ok && FlushFileBuffers(file.Get()) != 0;
    error = ok ? 0 : GetLastError();
    if (!file.Close() && ok) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return SystemError(action, name, error != 0 ? error : ERROR_WRITE_FAULT);
    }
    staged.Name = std::string(name);
    staged.Leaf = WideBytes(target);
    staged.Temp = WideBytes(temp);
    staged.Existed = exists;
    return {};
}

FileResult CommitFolderFile(const WorkFolder& folder, StagedFile& staged, bool keepBackup) {
    constexpr FileAction action = FileAction::Write;
    if (staged.Temp.empty()) {
        return SystemError(action, staged.Name, ERROR_FILE_NOT_FOUND);
    }
    if (FileResult failure = FolderFailure(folder, action, staged.Name); !failure) {
        DiscardFolderFile(folder, staged);
        return failure;
    }
    const std::wstring target = FromWideBytes(staged.Leaf);
    const std::wstring temp = FromWideBytes(staged.Temp);
    staged.Temp.clear();
    bool ok = true;
    DWORD error = 0;
    // Waited for before the backup link is made: a link to a file held open so cannot be
    // removed again.
    BusyWait wait;
    if (staged.Existed && !WaitDeletable(target, wait)) {
        ok = false;
        error = GetLastError();
    }
    if (ok && staged.Existed && keepBackup) {
        KeepBackup(target);
    }
    if (ok && !PutInPlace(temp, target, wait)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        return SystemError(action, staged.Name, error != 0 ? error : ERROR_WRITE_FAULT);
    }
    return {};
}

void DiscardFolderFile(const WorkFolder&, StagedFile& staged) {
    if (!staged.Temp.empty()) {
        DeleteFileW(FromWideBytes(staged.Temp).c_str());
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
    const std::wstring path = Join(FolderPath(folder), WideFromUtf8Name(name));
    if (!DeleteFileW(path.c_str()) && !NotFound(GetLastError())) {
        return SystemError(FileAction::Write, name, GetLastError());
    }
    return {};
}

FileResult CutFolderFile(const WorkFolder& folder, std::string_view name, std::uint64_t from,
                         std::uint64_t size) {
    constexpr FileAction action = FileAction::Append;
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        return failure;
    }
    const std::wstring path = Join(FolderPath(folder), WideFromUtf8Name(name));
    Handle file = Open(path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (!file.Valid()) {
        return SystemError(action, name, GetLastError());
    }
    FileIdentity id;
    if (!IsDiskFile(file.Get()) || !IdentityOf(file.Get(), id) || id.Size != size || from > size) {
        return {}; // not the file it was: left alone
    }
    FILE_END_OF_FILE_INFO eof{};
    eof.EndOfFile.QuadPart = static_cast<LONGLONG>(from);
    if (!SetFileInformationByHandle(file.Get(), FileEndOfFileInfo, &eof, sizeof eof)) {
        return SystemError(action, name, GetLastError());
    }
    return {};
}

FileResult AppendFolderFile(const WorkFolder& folder, std::string_view name,
                            std::string_view bytes) {
    constexpr FileAction action = FileAction::Append;
    if (FileResult failure = FolderFailure(folder, action, name); !failure) {
        return failure;
    }
    const std::wstring path = Join(FolderPath(folder), WideFromUtf8Name(name));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return FaultError(action, name, FileFault::NotRegular);
        }
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return ReadOnlyError(action, name);
        }
    }
    // Append access only: the system then puts every write at the end of the file as it is at
    // that moment, so that the lines of two programs never mix.
    Handle file = Open(path, FILE_APPEND_DATA, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (!file.Valid()) {
        return SystemError(action, name, GetLastError());
    }
    if (!IsDiskFile(file.Get())) {
        return FaultError(action, name, FileFault::NotRegular);
    }
    std::size_t written = 0;
    DWORD error = 0;
    if (bytes.size() <= IO_CHUNK) {
        // One write call, so that the whole line lands at the end in one piece.
        DWORD n = 0;
        if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr)) {
            error = GetLastError();
        } else if (n < bytes.size()) {
            error = ERROR_DISK_FULL;
        }
        written = n;
    } else if (!WriteAll(file.Get(), bytes, written)) {
        error = GetLastError();
    }
    if (error == 0 && !FlushFileBuffers(file.Get()) && GetLastError() != ERROR_INVALID_FUNCTION) {
        error = GetLastError();
    }
    if (error != 0 && written > 0) {
        // Whatever part of it went through is taken back, but only when nobody appended after
        // it: the end of this write is where the handle stands, and the file must end there.
        LARGE_INTEGER end{};
        LARGE_INTEGER zero{};
        FileIdentity own;
        FileIdentity now;
        Handle cut(CreateFileW(path.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING, 0,
                               nullptr));
        if (cut.Valid() && SetFilePointerEx(file.Get(), zero, &end, FILE_CURRENT) &&
            IdentityOf(file.Get(), own) && IdentityOf(cut.Get(), now) && own.Device == now.Device &&
            own.Inode == now.Inode && now.Size == static_cast<std::uint64_t>(end.QuadPart) &&
            static_cast<std::uint64_t>(end.QuadPart) >= written) {
            FILE_END_OF_FILE_INFO eof{};
            eof.EndOfFile.QuadPart = end.QuadPart - static_cast<LONGLONG>(written);
            // Nothing more can be done when this fails; the failure is told all the same.
            SetFileInformationByHandle(cut.Get(), FileEndOfFileInfo, &eof, sizeof eof);
        }
    }
    if (!file.Close() && error == 0) {
        error = GetLastError();
    }
    if (error != 0) {
        return SystemError(action, name, error);
    }
    return {};
}

} // namespace murvel
