#pragma once

#include "files/FileError.h"

#include <filesystem>
#include <string>

namespace murvel {

/** The failure as the user reads it: file, action and reason, in Japanese (UTF-8). */
std::string FailureText(const FileError& error);

/** The failure as one line of standard error, in English, naming the file's full path. */
std::string FailureLine(const FileError& error, const std::filesystem::path& folder);

/** The notice that a missing file was brought back from leftover, in Japanese (UTF-8). */
std::string RecoveryText(const std::string& file, const std::string& leftover);

/** The same notice as one line of standard error, in English. */
std::string RecoveryLine(const std::string& file, const std::string& leftover,
                         const std::filesystem::path& folder);

} // namespace murvel
