#include "win/FolderWatch.h"

namespace murvel {

FolderWatch::~FolderWatch() {
    Close();
}

bool FolderWatch::Watch(const std::filesystem::path& folder) {
    Close();
    const HANDLE handle = FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    Handle_ = handle;
    return true;
}

bool FolderWatch::Rearm() {
    if (!Handle_) {
        return false;
    }
    if (!FindNextChangeNotification(Handle_)) {
        Close();
        return false;
    }
    return true;
}

void FolderWatch::Close() {
    if (Handle_) {
        FindCloseChangeNotification(Handle_);
        Handle_ = nullptr;
    }
}

} // namespace murvel
