#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/// A file a replace left in the folder when its process died before it was done.
struct Leftover {
    std::string Name;        ///< its name in the folder
    std::string For;         ///< the file it was written for ("data.txt"); empty when unknown
    bool SystemMove = false; ///< the old file, moved aside by the system's own replace
    std::time_t Modified = 0;
    /// Whether a process has it open, where the system can tell (Windows); unknown otherwise.
    std::optional<bool> Held;
};

/**
 * The name of the file a temporary of ReplaceFolderFile stands for ("data.txt" for the
 * temporary of data.txt), or nothing when name is no temporary of this program.
 */
std::optional<std::string> TemporaryFor(std::string_view name);

/**
 * The leftovers of replaces in folder: this program's temporary files, and on Windows the old
 * files the system's replace moved aside (names like rf1A2B.tmp). A folder that cannot be
 * listed gives none.
 */
std::vector<Leftover> ListLeftovers(const WorkFolder& folder);

/** Deletes leftover name of folder; a name already gone is a success. */
FileResult RemoveLeftover(const WorkFolder& folder, std::string_view name);

/**
 * Gives leftover name of folder the name target by one rename that never replaces: a target
 * that exists meanwhile stays as it is and the rename fails. The file is made visible (not
 * hidden) under its new name.
 */
FileResult RestoreLeftover(const WorkFolder& folder, std::string_view name,
                           std::string_view target);

} // namespace murvel
