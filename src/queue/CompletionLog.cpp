#include "queue/CompletionLog.h"

#include "files/FileAccess.h"
#include "queue/LocalTime.h"
#include "text/TextBytes.h"

#include <cstdio>
#include <string>

namespace murvel {

Timestamp MakeTimestamp(std::time_t now) {
    const std::tm local = LocalTime(now);
    Timestamp stamp;
    // Only a year of ten digits or more would not fit; snprintf then cuts the text.
    if (std::snprintf(stamp.Date, sizeof stamp.Date, "%d/%02d/%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday) < 0) {
        stamp.Date[0] = '\0';
    }
    if (std::snprintf(stamp.Time, sizeof stamp.Time, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec) < 0) {
        stamp.Time[0] = '\0';
    }
    return stamp;
}

std::string CompletionLine(std::string_view text, std::time_t now) {
    const Timestamp stamp = MakeTimestamp(now);
    std::string line;
    if (!text.empty()) {
        // The text is data, never part of a format.
        line.reserve(sizeof stamp.Date + sizeof stamp.Time + 7 + text.size());
        line.append(stamp.Date).append(" ").append(stamp.Time).append(" *** ");
        line.append(text).append(CRLF);
    }
    return line;
}

FileResult LogCompletion(const WorkFolder& folder, std::string_view text, std::time_t now) {
    return AppendFolderFile(folder, COMPLETION_LOG_FILE, CompletionLine(text, now));
}

} // namespace murvel
