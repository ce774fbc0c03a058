#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/**
 * The names of the entries of folder now, in no particular order ("." and ".." left out), in
 * one read of the directory. Names are UTF-8 on Windows and the system's bytes elsewhere.
 */
FileResult ListFolderFiles(const WorkFolder& folder, std::vector<std::string>& names);

// Removing a file is RemoveFolderFile in files/FileAccess.h.

} // namespace murvel
