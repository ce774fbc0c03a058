#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

namespace murvel {

/// File name of the completion log.
constexpr std::string_view COMPLETION_LOG_FILE = "log.txt";

/// Local date ("%d/%02d/%02d") and time ("%02d:%02d:%02d") of a log line.
struct Timestamp {
    char Date[16] = {};
    char Time[16] = {};
};

/** The local date and time texts of the calendar time now. */
Timestamp MakeTimestamp(std::time_t now);

/**
 * Appends "date time *** text" and CR LF to dir/log.txt, the time stamp taken from now. An empty
 * text writes nothing but still creates a missing file. False (and one line on standard error)
 * when the file cannot be written.
 */
bool LogCompletion(const std::filesystem::path& dir, std::string_view text, std::time_t now);

} // namespace murvel
