#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/** The whole content of path, or nothing when it cannot be opened or read. */
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

/**
 * The content of path for rewriting it: empty when the file does not exist; nothing (and one
 * line on standard error) when it exists but cannot be read, so that it is not overwritten.
 */
std::optional<std::string> ReadFileForRewrite(const std::filesystem::path& path);

/**
 * Replaces path by bytes atomically: a temporary file in the same folder, flushed to the disk,
 * then renamed over the old file, keeping its permission bits. A read-only target is refused.
 * On failure the old file is untouched, one line saying what failed goes to standard error and
 * the result is false.
 */
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/**
 * Appends bytes to path (created when missing) with one write, flushed before the file is
 * closed. On failure one line goes to standard error and the result is false.
 */
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace murvel
