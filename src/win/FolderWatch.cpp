#include "win/FolderWatch.h"

#include "win/WinText.h"

namespace murvel {

namespace {

constexpr DWORD CHANGES = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE;

} // namespace

FolderWatch::~FolderWatch() {
    Close();
}

bool FolderWatch::Watch(const std::filesystem::path& folder) {
    Close();
    // Shared for deletion too, so that the folder can still be renamed while it is watched.
    Folder_ = CreateFileW(
        folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (Folder_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    Event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!Event_ || !Issue()) {
        Close();
        return false;
    }
    return true;
}

bool FolderWatch::Issue() {
    Overlapped_ = OVERLAPPED{};
    Overlapped_.hEvent = Event_;
    return ReadDirectoryChangesW(Folder_, Buffer_, sizeof(Buffer_), FALSE, CHANGES, nullptr,
                                 &Overlapped_, nullptr) != FALSE;
}

std::vector<std::string> FolderWatch::Take() {
    if (!Event_) {
        return {};
    }
    DWORD got = 0;
    if (!GetOverlappedResult(Folder_, &Overlapped_, &got, FALSE)) {
        Close();
        return {std::string()};
    }
    std::vector<std::string> names;
    // No bytes: more changed than the buffer holds, and which is not known.
    if (got == 0) {
        names.emplace_back();
    }
    for (DWORD at = 0; got > 0 && at + sizeof(FILE_NOTIFY_INFORMATION) <= got;) {
        const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(Buffer_ + at);
        names.push_back(AnsiFromWide(
            std::wstring_view(change->FileName, change->FileNameLength / sizeof(WCHAR))));
        if (change->NextEntryOffset == 0) {
            break;
        }
        at += change->NextEntryOffset;
    }
    if (!Issue()) {
        Close();
    }
    return names;
}

void FolderWatch::Close() {
    if (Folder_ != INVALID_HANDLE_VALUE) {
        // The system writes into the buffer until the read has ended.
        if (CancelIoEx(Folder_, &Overlapped_) || GetLastError() != ERROR_NOT_FOUND) {
            DWORD ignored = 0;
            GetOverlappedResult(Folder_, &Overlapped_, &ignored, TRUE);
        }
        CloseHandle(Folder_);
        Folder_ = INVALID_HANDLE_VALUE;
    }
    if (Event_) {
        CloseHandle(Event_);
        Event_ = nullptr;
    }
}

} // namespace murvel
