#include "files/FolderLeftovers.h"
#include "files/TemporaryName.h"
#include "files/WinFileText.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace murvel {

namespace {

bool EndsWithTmp(std::string_view name) {
    if (name.size() < 4) {
        return false;
    }
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".tmp";
}

// What the system's replace names the old file it moves aside: "rf", up to four hexadecimal
// digits, ".tmp".
bool SystemMoveName(std::string_view name) {
    if (!EndsWithTmp(name) || name.size() < 7 || name.size() > 10 ||
        (name[0] != 'r' && name[0] != 'R') || (name[1] != 'f' && name[1] != 'F')) {
        return false;
    }
    return std::all_of(name.begin() + 2, name.end() - 4,
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::time_t UnixTime(const FILETIME& time) {
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr ULONGLONG EPOCH = 116444736000000000ull; // 1970 in 100 ns steps since 1601
    return ticks < EPOCH ? 0 : static_cast<std::time_t>((ticks - EPOCH) / 10000000ull);
}

// Whether a process has path open: the writer of a temporary shares it with nobody, so an
// open that shares nothing fails while it runs.
bool HeldOpen(const std::wstring& path) {
    HANDLE probe =
        CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(probe);
    return false;
}

} // namespace

// The names ReplaceFolderFile gives its temporaries here end in ".tmp".
std::optional<std::string> TemporaryFor(std::string_view name) {
    return LeafOfTemporary(name, ".tmp");
}

std::vector<Leftover> ListLeftovers(const WorkFolder& folder) {
    std::vector<Leftover> found;
    if (!folder.OpenResult()) {
        return found;
    }
    const std::wstring dir = FolderPath(folder);
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW(Join(dir, L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
            0) {
            continue;
        }
        Leftover leftover;
        leftover.Name = Utf8FromWide(entry.cFileName);
        if (const std::optional<std::string> of = TemporaryFor(leftover.Name)) {
            leftover.For = *of;
        } else if (SystemMoveName(leftover.Name)) {
            leftover.SystemMove = true;
        } else {
            continue;
        }
        leftover.Modified = UnixTime(entry.ftLastWriteTime);
        leftover.Held = HeldOpen(Join(dir, entry.cFileName));
        found.push_back(std::move(leftover));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return found;
}

FileResult RemoveLeftover(const WorkFolder& folder, std::string_view name) {
    const std::wstring path = Join(FolderPath(folder), WideFromUtf8Name(name));
    // A leftover may have kept the read-only attribute of the file it was made from.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileW(path.c_str())) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return SystemError(FileAction::Write, name, error);
        }
    }
    return {};
}

FileResult RestoreLeftover(const WorkFolder& folder, std::string_view name,
                           std::string_view target) {
    const std::wstring dir = FolderPath(folder);
    const std::wstring from = Join(dir, WideFromUtf8Name(name));
    const std::wstring to = Join(dir, WideFromUtf8Name(target));
    // No MOVEFILE_REPLACE_EXISTING: a file that came meanwhile is kept.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return SystemError(FileAction::Write, target, GetLastError());
    }
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
        SetFileAttributesW(to.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    }
    return {};
}

} // namespace murvel
