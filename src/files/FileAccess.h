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

/// A new version of a folder's file, written and flushed beside it but not yet in its place.
struct StagedFile {
    std::string Name;     ///< the file it is to replace, as named in the folder
    std::string Leaf;     ///< where the name's links lead, in the platform's own form
    std::string Temp;     ///< the temporary file, likewise; empty once committed or discarded
    bool Existed = false; ///< whether there was a file to replace when it was staged
};

/**
 * The first half of ReplaceFolderFile: bytes written and flushed in a temporary file beside the
 * file name leads to, with the old file's owner, mode and attributes, so that only the rename is
 * left. Every refusal ReplaceFolderFile would meet (a read-only file or folder, a full disk, a
 * file that is not a regular file) is met here; nothing is left behind on failure.
 */
FileResult StageFolderFile(const WorkFolder& folder, std::string_view name, std::string_view bytes,
                           StagedFile& staged);

/** Puts a staged file in place, the old one kept as name.bak with keepBackup. */
FileResult CommitFolderFile(const WorkFolder& folder, StagedFile& staged, bool keepBackup);

/** Removes a staged file's temporary file; nothing when there is none. */
void DiscardFolderFile(const WorkFolder& folder, StagedFile& staged);

/** Removes name from folder; a missing file is a success. */
FileResult RemoveFolderFile(const WorkFolder& folder, std::string_view name);

/**
 * Cuts name in folder back to from bytes, but only while it is still size bytes long: what a
 * process killed in an append left of its line, and nothing another program wrote since.
 */
FileResult CutFolderFile(const WorkFolder& folder, std::string_view name, std::uint64_t from,
                         std::uint64_t size);

/**
 * Appends bytes to name in folder (created when missing) in one write, flushed before it
 * returns; whatever part of it a full disk let through is cut off again. Only a regular file is
 * appended to.
 */
FileResult AppendFolderFile(const WorkFolder& folder, std::string_view name,
                            std::string_view bytes);

} // namespace murvel
