#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/// Enough of a file's status to tell one version of it from another without reading it.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;

    bool operator==(const FileIdentity& other) const {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               ModifiedNs == other.ModifiedNs && ChangedNs == other.ChangedNs;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

/// What reading a file of the folder gave.
struct FileRead {
    FileResult Result;
    bool Missing = false; ///< the file does not exist; Bytes is empty and Result a success
    std::string Bytes;
    FileIdentity Identity;
};

/**
 * Reads name in folder without blocking: only a regular file (or a link to one) of at most
 * MAX_FILE_BYTES is read. A missing file is a success with Missing set; a folder deleted since
 * it was opened is a failure (FolderGone), not a missing file.
 */
FileRead ReadFolderFile(const WorkFolder& folder, std::string_view name);

/** The identity of name in folder now; nothing when it cannot be had (missing included). */
std::optional<FileIdentity> IdentifyFolderFile(const WorkFolder& folder, std::string_view name);

/**
 * Replaces name in folder by bytes atomically: a temporary file beside it, flushed to the disk
 * and renamed over it. A link is followed and the file it names replaced (created when the link
 * dangles). The new file keeps the owner, group, mode and extended attributes (ACLs among them)
 * of the old one. With keepBackup the old file stays as name.bak (a hard link; skipped where the
 * file system has none). A file with no write bit, or one that is not a regular file, is
 * refused. On failure the old file is untouched.
 */
FileResult ReplaceFolderFile(const WorkFolder& folder, std::string_view name,
                             std::string_view bytes, bool keepBackup = false);

/**
 * Appends bytes to name in folder (created when missing) in one write, flushed before it
 * returns; whatever part of it a full disk let through is cut off again. Only a regular file is
 * appended to.
 */
FileResult AppendFolderFile(const WorkFolder& folder, std::string_view name,
                            std::string_view bytes);

} // namespace murvel
