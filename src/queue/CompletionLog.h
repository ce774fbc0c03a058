#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"

#include <ctime>
#include <string>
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

/** The line LogCompletion appends for text at now, its CR LF included; empty for an empty text. */
std::string CompletionLine(std::string_view text, std::time_t now);

/**
 * Appends "date time *** text" and CR LF to folder's log.txt, the time stamp taken from now, and
 * flushes it to the disk. An empty text writes nothing but still creates a missing file. A line
 * that cannot be written whole is not written at all, and the failure is returned.
 */
FileResult LogCompletion(const WorkFolder& folder, std::string_view text, std::time_t now);

} // namespace murvel
