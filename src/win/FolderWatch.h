#pragma once

#include <windows.h>

#include <filesystem>

namespace murvel {

/** A change notification on one folder (names and last writes), to wait on with the messages. */
class FolderWatch final {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /** Watches folder instead of the one before; false (and no handle) when it cannot. */
    bool Watch(const std::filesystem::path& folder);
    /** The handle that is signalled on a change; null when nothing is watched. */
    HANDLE Handle() const { return Handle_; }
    /** After a signal: waits for the next change; false (and stops) when that fails. */
    bool Rearm();

private:
    void Close();

    HANDLE Handle_ = nullptr;
};

} // namespace murvel
