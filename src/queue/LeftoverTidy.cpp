#include "queue/LeftoverTidy.h"

#include "files/FileAccess.h"
#include "files/FolderLeftovers.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/TaskListFile.h"
#include "settings/Settings.h"
#include "text/TextBytes.h"

#include <algorithm>
#include <vector>

namespace murvel {

namespace {

// The files whose temporaries are this program's to remove.
bool OwnFile(const std::string& name) {
    return name == TASK_LIST_FILE || name == std::string(TASK_LIST_FILE) + ".bak" ||
           name == SETTINGS_FILE || name == COMPLETION_LOG_FILE || name == FINISH_RECORD_FILE;
}

// A leftover is no longer in use when nobody holds it (where the system tells) or when it is
// old enough; the lock already keeps out every save of this program.
bool Unused(const Leftover& leftover, std::time_t now) {
    if (leftover.Held && *leftover.Held) {
        return false;
    }
    // Not this program's names: only when old too, and never while held.
    if (leftover.SystemMove || !leftover.Held) {
        return now - leftover.Modified >= LeftoverTidy::MIN_AGE_SECONDS;
    }
    return true;
}

// The settings file moved aside by the system's replace, which must never become the list.
bool LooksLikeSettings(std::string_view bytes) {
    SkipUtf8Bom(bytes);
    const std::string section = "[" + std::string(SETTINGS_SECTION) + "]";
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end;
        std::string_view line = bytes.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (line.size() == section.size() &&
            std::equal(line.begin(), line.end(), section.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            })) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// The leftover data.txt comes back from: the newest complete temporary of it, else the newest
// complete old file the system's replace moved aside.
const Leftover* RecoverySource(const WorkFolder& folder, std::vector<Leftover>& leftovers) {
    std::sort(leftovers.begin(), leftovers.end(),
              [](const Leftover& a, const Leftover& b) { return a.Modified > b.Modified; });
    for (const bool system : {false, true}) {
        for (const Leftover& leftover : leftovers) {
            if (leftover.SystemMove != system || (!system && leftover.For != TASK_LIST_FILE) ||
                (leftover.Held && *leftover.Held)) {
                continue;
            }
            const FileRead read = ReadFolderFile(folder, leftover.Name);
            if (read.Result && !read.Missing && LeftoverTidy::CompleteList(read.Bytes) &&
                !(system && LooksLikeSettings(read.Bytes))) {
                return &leftover;
            }
        }
    }
    return nullptr;
}

FileResult RemoveUnused(const WorkFolder& folder, const std::vector<Leftover>& leftovers,
                        std::time_t now) {
    FileResult first;
    for (const Leftover& leftover : leftovers) {
        if ((leftover.SystemMove || OwnFile(leftover.For)) && Unused(leftover, now)) {
            const FileResult removed = RemoveLeftover(folder, leftover.Name);
            if (!removed && first) {
                first = removed;
            }
        }
    }
    return first;
}

} // namespace

bool LeftoverTidy::CompleteList(std::string_view bytes) {
    // Every line the program writes ends with CR LF; whatever followed a Ctrl-Z is kept as it
    // was, line end or not. A write cut short ends elsewhere.
    const bool lines =
        bytes.size() >= CRLF.size() && bytes.substr(bytes.size() - CRLF.size()) == CRLF;
    return lines || bytes.find(CTRL_Z) != std::string_view::npos;
}

bool LeftoverTidy::Any(const WorkFolder& folder) {
    return !ListLeftovers(folder).empty();
}

LeftoverTidy::Report LeftoverTidy::AtStart(const WorkFolder& folder, std::time_t now) {
    Report report;
    std::vector<Leftover> leftovers = ListLeftovers(folder);
    if (leftovers.empty()) {
        return report;
    }
    const FileRead list = ReadFolderFile(folder, TASK_LIST_FILE);
    if (list.Result && list.Missing) {
        if (const Leftover* source = RecoverySource(folder, leftovers)) {
            report.Result = RestoreLeftover(folder, source->Name, TASK_LIST_FILE);
            if (report.Result) {
                report.RecoveredFrom = source->Name;
            }
            leftovers = ListLeftovers(folder);
        }
    }
    const FileResult removed = RemoveUnused(folder, leftovers, now);
    if (report.Result) {
        report.Result = removed;
    }
    return report;
}

FileResult LeftoverTidy::AfterSave(const WorkFolder& folder, std::time_t now) {
    return RemoveUnused(folder, ListLeftovers(folder), now);
}

} // namespace murvel
