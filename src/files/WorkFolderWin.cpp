#include "files/WinFileText.h"
#include "files/WorkFolder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

namespace murvel {

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

FileError FolderError(FileAction action, DWORD code) {
    return FileError{action, std::string(), FileFault::System, static_cast<int>(code),
                     SystemWords(code)};
}

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The folder's path as the system knows it now, with its \\?\ prefix; empty when unknown.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (const DWORD flags : {FILE_NAME_NORMALIZED, FILE_NAME_OPENED}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const DWORD n = GetFinalPathNameByHandleW(
                handle, path.data(), static_cast<DWORD>(path.size()), flags | VOLUME_NAME_DOS);
            if (n == 0) {
                break;
            }
            if (n < path.size()) {
                path.resize(n);
                return path;
            }
            path.resize(static_cast<std::size_t>(n) + 1);
        }
    }
    return {};
}

std::wstring WithoutPrefix(const std::wstring& path) {
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        return L"\\\\" + path.substr(8);
    }
    if (path.compare(0, 4, L"\\\\?\\") == 0 && path.size() >= 6 && path[5] == L':') {
        return path.substr(4);
    }
    // A volume without a drive letter keeps its prefix: without it the path means nothing.
    return path;
}

// The file's index on its volume. Asked of the file system alone: the volume's serial number,
// which GetFileInformationByHandle also fetches, costs a call to another process under Wine.
bool FileIndex(HANDLE handle, std::uint64_t& index) {
    struct IoStatus {
        union {
            LONG Status;
            void* Pointer;
        };
        ULONG_PTR Information;
    };
    using Query = LONG(WINAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
    constexpr int FILE_INTERNAL_INFORMATION = 6;
    static const Query query = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        const FARPROC proc = ntdll ? GetProcAddress(ntdll, "NtQueryInformationFile") : nullptr;
        return reinterpret_cast<Query>(reinterpret_cast<void (*)()>(proc));
    }();
    LARGE_INTEGER internal{};
    IoStatus status{};
    if (query != nullptr &&
        query(handle, &status, &internal, sizeof internal, FILE_INTERNAL_INFORMATION) >= 0) {
        index = static_cast<std::uint64_t>(internal.QuadPart);
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    index = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

std::wstring Join(const std::wstring& folder, std::string_view leaf) {
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\') {
        path += L'\\';
    }
    return path + std::wstring(leaf.begin(), leaf.end());
}

bool NotFound(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The one byte whose lock is the folder's lock; the file itself stays empty.
BOOL LockByte(HANDLE file) {
    OVERLAPPED at{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

void UnlockByte(HANDLE file) {
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
}

} // namespace

WorkFolder::WorkFolder(const std::filesystem::path& folder) : Opened_(folder) {
    // Shared for deleting too, so that the user can still rename or move the folder.
    HANDLE handle =
        CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        Open_ = FolderError(FileAction::Read, GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        Open_ = FolderError(FileAction::Read, GetLastError());
        CloseHandle(handle);
        return;
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        Open_ = FolderError(FileAction::Read, ERROR_DIRECTORY);
        CloseHandle(handle);
        return;
    }
    Handle_ = reinterpret_cast<std::intptr_t>(handle);
}

WorkFolder::~WorkFolder() {
    if (LockHandle_ != -1) {
        UnlockByte(AsHandle(LockHandle_));
        CloseHandle(AsHandle(LockHandle_));
    }
    if (Handle_ != -1) {
        CloseHandle(AsHandle(Handle_));
    }
}

std::filesystem::path WorkFolder::CurrentPath() const {
    if (Handle_ == -1) {
        return Opened_;
    }
    const std::wstring path = FinalPath(AsHandle(Handle_));
    if (path.empty()) {
        return Opened_;
    }
    return WithoutPrefix(path);
}

bool WorkFolder::Gone() const {
    if (Handle_ == -1) {
        return false;
    }
    HANDLE handle = AsHandle(Handle_);
    FILE_STANDARD_INFO standard{};
    if (GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) &&
        standard.DeletePending) {
        return true;
    }
    std::uint64_t own = 0;
    if (!FileIndex(handle, own)) {
        return false;
    }
    // Deleted at once (or by another system sharing the folder), the folder may still report
    // its old path: then that path leads nowhere, or to a new folder made in its place.
    std::wstring path = FinalPath(handle);
    for (int attempt = 0; attempt < 3 && !path.empty(); ++attempt) {
        HANDLE there = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, SHARE_ALL, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (there != INVALID_HANDLE_VALUE) {
            // By index alone: the path leads to where the folder was, on its volume.
            std::uint64_t index = 0;
            const bool known = FileIndex(there, index);
            CloseHandle(there);
            return known && index != own;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return false;
        }
        // Renamed between the two questions: ask again under the new name.
        const std::wstring now = FinalPath(handle);
        if (now == path) {
            return true;
        }
        path = now;
    }
    return false;
}

// The lock file is open only while the lock is held: Windows may refuse to rename a folder
// while a file in it is open. A handle lost with its process (killed, crashed) takes its lock with
// it.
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
    if (Gone()) {
        // Nothing can be written any more, and no lock file may appear in a folder that has
        // taken its place: each file operation tells of the deleted folder itself.
        LockDepth_ = 1;
        return {};
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        // Found by the folder's path now, as every file of the folder is, after a rename too.
        std::wstring folder = FinalPath(AsHandle(Handle_));
        if (folder.empty()) {
            folder = Opened_.wstring();
        }
        const std::wstring path = Join(folder, LOCK_FILE);
        file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            break;
        }
        const DWORD error = GetLastError();
        if (NotFound(error) && attempt < 3 && FinalPath(AsHandle(Handle_)) != folder) {
            continue; // renamed meanwhile: again under its new name
        }
        if (error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT) {
            return FolderError(FileAction::Lock, error);
        }
        // A folder the user may only read. A lock file made by someone who may write orders
        // this instance's reads with their writes; without one, the reads go on unordered
        // (every save replaces a file whole) and a rewrite fails on its own, with the system's
        // reason, which a failed lock would only hide.
        file =
            CreateFileW(path.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (NotFound(GetLastError())) {
                LockDepth_ = 1;
                return {};
            }
            return FolderError(FileAction::Lock, error);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        if (LockByte(file)) {
            break;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
            // A file system without locks: commands still run, only unordered.
            CloseHandle(file);
            LockDepth_ = 1;
            return {};
        }
        if (error != ERROR_LOCK_VIOLATION) {
            CloseHandle(file);
            return FolderError(FileAction::Lock, error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            CloseHandle(file);
            return FileError{FileAction::Lock, std::string(), FileFault::LockBusy, 0, {}};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    LockHandle_ = reinterpret_cast<std::intptr_t>(file);
    LockDepth_ = 1;
    return {};
}

void WorkFolder::Unlock() const {
    if (LockDepth_ == 0) {
        return;
    }
    if (--LockDepth_ == 0 && LockHandle_ != -1) {
        UnlockByte(AsHandle(LockHandle_));
        CloseHandle(AsHandle(LockHandle_));
        LockHandle_ = -1;
    }
}

} // namespace murvel
