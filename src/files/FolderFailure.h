#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <string_view>

namespace murvel {

/**
 * The folder's own failure (not opened, gone), told of the file name that was to be used;
 * success when the folder can be used.
 */
FileResult FolderFailure(const WorkFolder& folder, FileAction action, std::string_view name);

} // namespace murvel
