#include "session/ConflictCopies.h"

#include "files/ConflictCopyName.h"
#include "files/FileAccess.h"
#include "files/FolderFiles.h"
#include "queue/CompletionLog.h"
#include "settings/Settings.h"
#include "text/TextBytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace murvel {

namespace {

constexpr std::string_view FINISH_MARK = " *** ";

// A log's bytes taken apart: the lines up to a Ctrl-Z (line ends dropped), and what is kept.
struct LogLines {
    bool Bom = false;
    std::vector<std::string_view> Lines;
    std::string_view AfterEof;
};

LogLines SplitLog(std::string_view text) {
    LogLines log;
    log.Bom = SkipUtf8Bom(text);
    if (const std::size_t eof = text.find(CTRL_Z); eof != std::string_view::npos) {
        log.AfterEof = text.substr(eof);
        text = text.substr(0, eof);
    }
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        log.Lines.push_back(line);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    }
    return log;
}

// Reads a number of at least one and at most most digits off the front of text.
bool TakeNumber(std::string_view& text, std::size_t most, std::int64_t& value) {
    std::size_t n = 0;
    value = 0;
    while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9') {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    text.remove_prefix(n);
    return n > 0;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The time of a log line ("2026/12/18 23:50:55 *** text") as one ordered number.
std::optional<std::int64_t> LineTime(std::string_view line) {
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!TakeNumber(line, 9, year) || !TakeChar(line, '/') || !TakeNumber(line, 2, month) ||
        !TakeChar(line, '/') || !TakeNumber(line, 2, day) || !TakeChar(line, ' ') ||
        !TakeNumber(line, 2, hour) || !TakeChar(line, ':') || !TakeNumber(line, 2, minute) ||
        !TakeChar(line, ':') || !TakeNumber(line, 2, second) ||
        line.substr(0, FINISH_MARK.size()) != FINISH_MARK) {
        return std::nullopt;
    }
    return ((((year * 13 + month) * 32 + day) * 24 + hour) * 60 + minute) * 61 + second;
}

FileError Named(FileError error, std::string_view name) {
    error.File = std::string(name);
    return error;
}

void Remove(const WorkFolder& folder, const std::vector<std::string>& copies,
            ConflictMerge& merge) {
    for (const std::string& copy : copies) {
        if (FileResult removed = RemoveFolderFile(folder, copy); !removed) {
            merge.Failures.push_back(removed.Error());
        } else {
            merge.Merged.push_back(copy);
        }
    }
}

// The folder's conflict copies of file, in the order of their names, so that every machine
// merges them alike.
std::vector<std::string> CopiesOf(const std::vector<std::string>& names, std::string_view file) {
    std::vector<std::string> copies;
    for (const std::string& name : names) {
        if (IsConflictCopyOf(name, file)) {
            copies.push_back(name);
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Lists the folder; false, with the failure noted, when it cannot be read.
bool List(const WorkFolder& folder, std::vector<std::string>& names, ConflictMerge& merge) {
    if (FileResult listed = ListFolderFiles(folder, names); !listed) {
        // A deleted folder is told by the read of data.txt that follows.
        if (listed.Error().Fault != FileFault::FolderGone) {
            merge.Failures.push_back(listed.Error());
        }
        return false;
    }
    return true;
}

// Merges the copies of log.txt; false when the copies of data.txt must wait.
bool MergeLogs(const WorkFolder& folder, const std::vector<std::string>& copies, std::string& log,
               ConflictMerge& merge) {
    const FileRead read = ReadFolderFile(folder, COMPLETION_LOG_FILE);
    if (!read.Result) {
        merge.Failures.push_back(read.Result.Error());
        return false;
    }
    log = read.Bytes;
    bool complete = true;
    std::vector<std::string> taken;
    for (const std::string& name : copies) {
        const FileRead copy = ReadFolderFile(folder, name);
        if (!copy.Result) {
            merge.Failures.push_back(Named(copy.Result.Error(), name));
            complete = false;
            continue;
        }
        if (!copy.Missing) {
            log = MergeLogBytes(log, copy.Bytes);
            taken.push_back(name);
        }
    }
    if (log != read.Bytes) {
        if (FileResult written = ReplaceFolderFile(folder, COMPLETION_LOG_FILE, log); !written) {
            merge.Failures.push_back(written.Error());
            return false;
        }
    }
    Remove(folder, taken, merge);
    return complete;
}

void MergeLists(const WorkFolder& folder, const std::vector<std::string>& copies,
                const std::string& log, ConflictMerge& merge) {
    TaskQueue queue;
    TaskListState state;
    if (FileResult loaded = LoadTaskList(queue, folder, &state); !loaded) {
        merge.Failures.push_back(loaded.Error());
        return;
    }
    const std::unordered_set<std::string> finished = FinishedTexts(log);
    bool changed = false;
    std::vector<std::string> taken;
    for (const std::string& name : copies) {
        const FileRead read = ReadFolderFile(folder, name);
        if (read.Missing) {
            continue; // taken in by another machine meanwhile
        }
        TaskQueue copy;
        TaskListState copyState;
        if (FileResult filled = FillTaskList(copy, read, &copyState); !filled) {
            merge.Failures.push_back(Named(filled.Error(), name));
            continue;
        }
        changed = MergeTaskCopy(queue, state, copy, copyState, finished) || changed;
        taken.push_back(name);
    }
    if (changed) {
        if (FileResult saved = SaveTaskList(queue, folder, &state); !saved) {
            merge.Failures.push_back(saved.Error());
            return;
        }
    }
    Remove(folder, taken, merge);
}

} // namespace

bool IsTaskCopyName(std::string_view name) {
    return IsConflictCopyOf(name, TASK_LIST_FILE) || IsConflictCopyOf(name, COMPLETION_LOG_FILE);
}

bool HasConflictCopies(const WorkFolder& folder) {
    std::vector<std::string> names;
    if (!ListFolderFiles(folder, names)) {
        return false;
    }
    return std::any_of(names.begin(), names.end(), IsTaskCopyName);
}

ConflictMerge MergeConflictCopies(const WorkFolder& folder) {
    ConflictMerge merge;
    std::vector<std::string> names;
    if (!List(folder, names, merge)) {
        return merge;
    }
    const std::vector<std::string> logs = CopiesOf(names, COMPLETION_LOG_FILE);
    const std::vector<std::string> lists = CopiesOf(names, TASK_LIST_FILE);
    merge.Found = !logs.empty() || !lists.empty();
    if (!merge.Found) {
        return merge;
    }
    std::string log;
    if (MergeLogs(folder, logs, log, merge) && !lists.empty()) {
        MergeLists(folder, lists, log, merge);
    }
    return merge;
}

ConflictMerge RemoveSettingsCopies(const WorkFolder& folder) {
    ConflictMerge merge;
    std::vector<std::string> names;
    if (!List(folder, names, merge)) {
        return merge;
    }
    const std::vector<std::string> copies = CopiesOf(names, SETTINGS_FILE);
    merge.Found = !copies.empty();
    Remove(folder, copies, merge);
    return merge;
}

std::string MergeLogBytes(std::string_view log, std::string_view copy) {
    const LogLines own = SplitLog(log);
    const LogLines other = SplitLog(copy);
    std::unordered_set<std::string_view> known(own.Lines.begin(), own.Lines.end());
    std::vector<std::string_view> added;
    for (const std::string_view line : other.Lines) {
        if (!line.empty() && known.insert(line).second) {
            added.push_back(line);
        }
    }
    if (added.empty()) {
        return std::string(log);
    }
    // A line without a time stamp has no place in time: it goes after those that have one.
    std::stable_sort(added.begin(), added.end(), [](std::string_view a, std::string_view b) {
        const auto ta = LineTime(a);
        const auto tb = LineTime(b);
        return ta && (!tb || *ta < *tb);
    });
    std::string out;
    out.reserve(log.size() + copy.size() + 2 * (own.Lines.size() + added.size()));
    if (own.Bom) {
        out.append(UTF8_BOM);
    }
    std::size_t next = 0;
    for (const std::string_view line : own.Lines) {
        // The added lines older than this one go before it; a line of the log without a time
        // stamp stays where it is and holds nothing back.
        if (const auto time = LineTime(line)) {
            while (next < added.size()) {
                const auto addedTime = LineTime(added[next]);
                if (!addedTime || *addedTime >= *time) {
                    break;
                }
                out.append(added[next++]).append(CRLF);
            }
        }
        out.append(line).append(CRLF);
    }
    for (; next < added.size(); ++next) {
        out.append(added[next]).append(CRLF);
    }
    out.append(own.AfterEof);
    return out;
}

std::unordered_set<std::string> FinishedTexts(std::string_view log) {
    std::unordered_set<std::string> finished;
    for (const std::string_view line : SplitLog(log).Lines) {
        if (LineTime(line)) {
            finished.emplace(line.substr(line.find(FINISH_MARK) + FINISH_MARK.size()));
        }
    }
    return finished;
}

bool MergeTaskCopy(TaskQueue& queue, TaskListState& state, const TaskQueue& copy,
                   const TaskListState& copyState,
                   const std::unordered_set<std::string>& finished) {
    bool changed = false;
    // A task finished on the other machine is gone from its copy but may still be listed here,
    // when this machine's list won the conflict: the log says it is done.
    std::unordered_map<std::string, int> copied;
    for (int i = 0; i < MAX_TASKS; ++i) {
        if (!copy.SlotText(i).empty()) {
            ++copied[std::string(copy.SlotText(i))];
        }
    }
    for (const std::string& line : copyState.Tail) {
        ++copied[line];
    }
    const auto finishedThere = [&](std::string_view text) {
        const std::string key(text);
        if (text.empty() || finished.count(key) == 0) {
            return false;
        }
        if (int& count = copied[key]; count > 0) {
            --count; // still listed there: added again since it was finished
            return false;
        }
        return true;
    };
    for (int i = 0; i < MAX_TASKS; ++i) {
        if (finishedThere(queue.SlotText(i))) {
            queue.SetSlotText(i, {});
            changed = true;
        }
    }
    const auto tailEnd = std::remove_if(state.Tail.begin(), state.Tail.end(), finishedThere);
    changed = changed || tailEnd != state.Tail.end();
    state.Tail.erase(tailEnd, state.Tail.end());

    std::unordered_map<std::string, int> held;
    for (int i = 0; i < MAX_TASKS; ++i) {
        if (!queue.SlotText(i).empty()) {
            ++held[std::string(queue.SlotText(i))];
        }
    }
    for (const std::string& line : state.Tail) {
        ++held[line];
    }
    const auto take = [&](std::string_view text) {
        const std::string key(text);
        if (text.empty() || finished.count(key) != 0) {
            return;
        }
        if (int& count = held[key]; count > 0) {
            --count;
            return;
        }
        if (!queue.Add(text)) {
            state.Tail.push_back(key); // kept in the file although no slot shows it
        }
        changed = true;
    };
    for (int i = 0; i < MAX_TASKS; ++i) {
        take(copy.SlotText(i));
    }
    for (const std::string& line : copyState.Tail) {
        take(line);
    }
    if (!copyState.AfterEof.empty() &&
        state.AfterEof.find(copyState.AfterEof) == std::string::npos) {
        state.AfterEof += copyState.AfterEof;
        changed = true;
    }
    return changed;
}

} // namespace murvel
