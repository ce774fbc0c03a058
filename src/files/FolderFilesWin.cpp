#include "files/FolderFiles.h"

#include <algorithm>

#include <windows.h>

namespace murvel {

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back(); // the terminating zero
    return out;
}

std::string SystemText(DWORD code) {
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string out;
    if (n > 0 && text != nullptr) {
        while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ')) {
            --n;
        }
        text[n] = L'\0';
        out = Utf8(text);
    }
    if (text != nullptr) {
        LocalFree(text);
    }
    return out.empty() ? "error " + std::to_string(code) : out;
}

FileError SystemError(FileAction action, std::string_view name, DWORD code) {
    return FileError{action, std::string(name), FileFault::System, static_cast<int>(code),
                     SystemText(code)};
}

FileResult FolderFailure(const WorkFolder& folder, FileAction action, std::string_view name) {
    if (!folder.OpenResult()) {
        FileError error = folder.OpenResult().Error();
        error.Action = action;
        error.File = std::string(name);
        return error;
    }
    if (folder.Gone()) {
        return FileError{action, std::string(name), FileFault::FolderGone, 0, {}};
    }
    return {};
}

// The folder's path now, prefixed so that a long one is taken as it stands.
std::wstring FolderPath(const WorkFolder& folder) {
    std::wstring path = folder.CurrentPath().wstring();
    if (path.compare(0, 2, L"\\\\") == 0) {
        if (path.compare(0, 4, L"\\\\?\\") != 0 && path.compare(0, 4, L"\\\\.\\") != 0) {
            path = L"\\\\?\\UNC\\" + path.substr(2);
        }
    } else if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
        path = L"\\\\?\\" + path;
    }
    if (!path.empty() && path.back() != L'\\') {
        path += L'\\';
    }
    return path;
}

} // namespace

FileResult ListFolderFiles(const WorkFolder& folder, std::vector<std::string>& names) {
    names.clear();
    if (FileResult failed = FolderFailure(folder, FileAction::Read, ""); !failed) {
        return failed;
    }
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = FolderPath(folder) + L"*";
    HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? FileResult{}
                                             : FileResult{SystemError(FileAction::Read, "", error)};
    }
    DWORD error = ERROR_SUCCESS;
    do {
        const std::wstring leaf = found.cFileName;
        if (leaf != L"." && leaf != L"..") {
            names.push_back(Utf8(found.cFileName));
        }
        if (!FindNextFileW(find, &found)) {
            error = GetLastError();
        }
    } while (error == ERROR_SUCCESS);
    FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
        return SystemError(FileAction::Read, "", error);
    }
    return {};
}

} // namespace murvel
