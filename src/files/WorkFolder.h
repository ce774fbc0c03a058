#pragma once

#include "files/FileError.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace murvel {

/// Largest file the program reads or rewrites; far above any real task list or settings file.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

/// How long a command waits for another instance to release the folder's lock.
constexpr std::chrono::milliseconds LOCK_WAIT{2000};

/// The hidden file in the folder whose lock orders the instances on Windows, where a folder
/// itself takes no lock; made on the first lock and left in place.
constexpr std::string_view LOCK_FILE = "murvel.lock";

/**
 * The working folder, opened once and then used for every read, write and append of the run,
 * so that a folder renamed or moved while the program runs keeps working under its new name,
 * and one deleted is never written to. Also the lock that orders the instances sharing it.
 */
class WorkFolder final {
public:
    /** Opens folder; on failure every later operation fails with the reason (OpenResult). */
    explicit WorkFolder(const std::filesystem::path& folder);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    /** Whether the folder could be opened, and why not. */
    const FileResult& OpenResult() const { return Open_; }
    /** The folder's path now (after a rename, its new path); the opening path when unknown. */
    std::filesystem::path CurrentPath() const;
    /** Whether the folder has been deleted since it was opened. */
    bool Gone() const;
    /** The folder's native handle: a directory descriptor on POSIX, a HANDLE on Windows. */
    std::intptr_t Handle() const { return Handle_; }

    /**
     * Takes the folder's exclusive lock, shared by every instance, waiting at most wait.
     * A failure (LockBusy after the wait) takes nothing. Nested calls count.
     */
    FileResult Lock(std::chrono::milliseconds wait = LOCK_WAIT) const;
    /** Releases one Lock. */
    void Unlock() const;

private:
    std::filesystem::path Opened_;
    FileResult Open_;
    std::intptr_t Handle_ = -1;
    // The lock file while the lock is held, where the folder itself cannot be locked (Windows);
    // unused on POSIX.
    [[maybe_unused]] mutable std::intptr_t LockHandle_ = -1;
    mutable int LockDepth_ = 0;
};

} // namespace murvel
