#include "files/FolderFiles.h"
#include "files/WinFileText.h"

#include <algorithm>

namespace murvel {

FileResult ListFolderFiles(const WorkFolder& folder, std::vector<std::string>& names) {
    names.clear();
    if (FileResult failed = FolderFailure(folder, FileAction::Read, ""); !failed) {
        return failed;
    }
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = Join(FolderPath(folder), L"*");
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
            names.push_back(Utf8FromWide(found.cFileName));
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
