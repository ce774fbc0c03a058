#pragma once

#include <string>
#include <utility>

namespace murvel {

/// What the program was doing with a file when it failed.
enum class FileAction { Read, Write, Append, Lock };

/// Why it failed, beyond the system's own error code.
enum class FileFault {
    System,     ///< the system refused; Code holds its error number
    NotRegular, ///< a FIFO, a device, a folder: never read or replaced
    TooLarge,   ///< larger than MAX_FILE_BYTES: not loaded and not rewritten
    Utf16,      ///< starts with a UTF-16 byte-order mark: not rewritten
    FolderGone, ///< the working folder was deleted
    LockBusy,   ///< another instance held the folder's lock for too long
};

/** One failure of a file operation: the action, the file's name in the folder and the reason. */
struct FileError {
    FileAction Action = FileAction::Read;
    std::string File;
    FileFault Fault = FileFault::System;
    int Code = 0;       ///< errno on POSIX, GetLastError() on Windows; 0 for the other faults
    std::string Reason; ///< the system's own text for Code, empty for the other faults
};

/** Success, or the failure that stopped an operation. */
class FileResult final {
public:
    FileResult() = default;
    FileResult(FileError error) : Error_(std::move(error)), Failed_(true) {}

    explicit operator bool() const { return !Failed_; }
    bool Failed() const { return Failed_; }
    /** The failure; meaningful only when Failed(). */
    const FileError& Error() const { return Error_; }

private:
    FileError Error_;
    bool Failed_ = false;
};

} // namespace murvel
