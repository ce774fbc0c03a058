#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace murvel {

/// Lines of the big task list, the long line included.
constexpr int BIG_LIST_LINES = 1000000;
/// Where the long line stands: within the queue's 128, so that it is cut.
constexpr int LONG_LINE_AT = 3;
/// Bytes of the long line, three-byte characters up to 1 MB.
constexpr std::size_t LONG_LINE_BYTES = (std::size_t{1} << 20) / 3 * 3;
/// Bytes of the random settings file.
constexpr std::size_t RANDOM_SETTINGS_BYTES = std::size_t{1} << 20;

/** The text of line k of the big task list. */
std::string BigListLine(int k);

/** Writes dir/data.txt: about 10 MB, BIG_LIST_LINES lines, one of them 1 MB long. */
void WriteBigTaskList(const std::filesystem::path& dir);

/** Writes dir/pamo.ini of RANDOM_SETTINGS_BYTES random bytes (the same bytes every time). */
void WriteRandomSettings(const std::filesystem::path& dir);

} // namespace murvel
