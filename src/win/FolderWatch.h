#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace murvel {

/**
 * The changes of one folder (names and last writes), each with the name that changed, to wait
 * on with the messages.
 */
class FolderWatch final {
public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /** Watches folder instead of the one before; false (and no handle) when it cannot. */
    bool Watch(const std::filesystem::path& folder);
    /** The handle that is signalled on a change; null when nothing is watched. */
    HANDLE Handle() const { return Event_; }
    /**
     * After a signal: the names that changed, as ANSI code page bytes (one empty name when the
     * system could not tell which), and waits for the next change; on a failure the watch
     * stops, and the names are one empty one.
     */
    std::vector<std::string> Take();

private:
    bool Issue();
    void Close();

    HANDLE Folder_ = INVALID_HANDLE_VALUE;
    HANDLE Event_ = nullptr;
    OVERLAPPED Overlapped_{};
    alignas(DWORD) char Buffer_[16 * 1024] = {};
};

} // namespace murvel
