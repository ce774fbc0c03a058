#pragma once

// What the POSIX file layer's parts share: the failures told as every other failure is.
// POSIX only.

#include "files/FileError.h"
#include "files/FolderFailure.h"

#include <string_view>

namespace murvel {

/** A failure of the system's, with its errno code and the C library's words for it. */
FileError SystemError(FileAction action, std::string_view name, int code);

} // namespace murvel
