#pragma once

#include "files/FileError.h"

#include <filesystem>
#include <string>

namespace murvel {

/** The failure as the user reads it: file, action and reason, in Japanese (UTF-8). */
std::string FailureText(const FileError& error);

/** The failure as one line of standard error, in English, naming the file's full path. */
std::string FailureLine(const FileError& error, const std::filesystem::path& folder);

} // namespace murvel
