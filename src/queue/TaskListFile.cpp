#include "queue/TaskListFile.h"

#include "text/TextBytes.h"

#include <algorithm>
#include <cstring>

namespace murvel {

namespace {

// A 64-bit FNV-1a style hash of the whole file, taken eight bytes at a step: it runs before
// every rewrite, so it must cost little next to the write itself.
std::uint64_t Fingerprint(std::string_view bytes) {
    constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 29;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * prime;
    }
    return hash;
}

// Calls take(line) for each line of text: a line feed ends a line and a carriage return before
// it is dropped; a last line without a line feed counts. A text without any line feed but with
// carriage returns comes from a system whose lines end so: there each carriage return ends one,
// rather than the whole file being one line cut to a slot.
template <typename Take> void ForEachLine(std::string_view text, Take take) {
    const bool crOnly = !text.empty() && std::memchr(text.data(), '\n', text.size()) == nullptr;
    const char end = crOnly ? '\r' : '\n';
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), end, text.size());
        const std::size_t length =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                          : text.size();
        std::string_view line = text.substr(0, length);
        if (!crOnly && lf != nullptr && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        take(line);
        text.remove_prefix(lf != nullptr ? length + 1 : length);
    }
}

// How many of the first bytes of a file LooksLikeUtf16 looks at.
constexpr std::size_t UTF16_PROBE = 4096;

} // namespace

std::uint64_t TaskListFingerprint(std::string_view bytes) {
    return Fingerprint(bytes);
}

bool LooksLikeUtf16(std::string_view bytes) {
    bytes = bytes.substr(0, UTF16_PROBE & ~std::size_t{1});
    const std::size_t pairs = bytes.size() / 2;
    if (pairs == 0) {
        return false;
    }
    std::size_t nul[2] = {0, 0};
    // Line ends that are a UTF-16 line feed or carriage return of one byte order, and those
    // that are not.
    std::size_t unit[2] = {0, 0};
    std::size_t loose = 0;
    for (std::size_t i = 0; i < pairs * 2; ++i) {
        if (bytes[i] == '\0') {
            ++nul[i % 2];
        } else if (bytes[i] == '\n' || bytes[i] == '\r') {
            const bool even = i % 2 == 0;
            if (even && bytes[i + 1] == '\0') {
                ++unit[0]; // little-endian U+000A or U+000D
            } else if (!even && bytes[i - 1] == '\0') {
                ++unit[1]; // big-endian
            } else {
                ++loose;
            }
        }
    }
    // Latin text: nearly every high byte is NUL, nearly no low byte.
    for (int high = 0; high < 2; ++high) {
        if (nul[high] * 10 >= pairs * 9 && nul[1 - high] * 10 < pairs) {
            return true;
        }
    }
    // Any text with line ends: every one is a UTF-16 one of one byte order, and the low bytes
    // are seldom NUL (few characters end in 00).
    if (loose != 0 || (unit[0] == 0) == (unit[1] == 0)) {
        return false;
    }
    const int low = unit[0] != 0 ? 0 : 1;
    return nul[low] * 10 < pairs;
}

FileResult FillTaskList(TaskQueue& queue, const FileRead& read, TaskListState* state) {
    if (!read.Result) {
        return read.Result;
    }
    std::string_view text = read.Bytes;
    if (StartsWithUtf16Bom(text) || LooksLikeUtf16(text)) {
        return FileError{FileAction::Read, std::string(TASK_LIST_FILE), FileFault::Utf16, 0, {}};
    }
    TaskListState fresh;
    if (!read.Missing) {
        fresh.Existed = true;
        fresh.Fingerprint = Fingerprint(text);
        fresh.Identity = read.Identity;
        fresh.Bom = SkipUtf8Bom(text);
        if (const std::size_t eof = text.find(CTRL_Z); eof != std::string_view::npos) {
            fresh.AfterEof = std::string(text.substr(eof));
            text = text.substr(0, eof);
        }
    }
    int index = 0;
    std::string blanked;
    ForEachLine(text, [&](std::string_view line) {
        if (index < MAX_TASKS) {
            const std::string_view whole = line;
            // A slot holds a zero-terminated text: a NUL would end it there and drop the rest.
            if (line.find('\0') != std::string_view::npos) {
                blanked.assign(line);
                std::replace(blanked.begin(), blanked.end(), '\0', ' ');
                line = blanked;
            }
            queue.SetSlotText(index, line);
            // What the slot could not hold is kept, so that no rewrite loses it.
            if (const std::string_view held = queue.SlotText(index); held != whole) {
                fresh.Lines.push_back({std::string(held), std::string(whole)});
            }
            ++index;
        } else if (!line.empty()) {
            fresh.Tail.emplace_back(line);
        }
    });
    if (state != nullptr) {
        *state = std::move(fresh);
    }
    return {};
}

FileResult LoadTaskList(TaskQueue& queue, const WorkFolder& folder, TaskListState* state) {
    return FillTaskList(queue, ReadFolderFile(folder, TASK_LIST_FILE), state);
}

namespace {

// FormatTaskList, telling which of state's kept lines it wrote.
std::string Format(const TaskQueue& queue, const TaskListState& state, std::vector<bool>& used) {
    used.assign(state.Lines.size(), false);
    std::size_t size = UTF8_BOM.size() + state.AfterEof.size();
    for (int i = 0; i < MAX_TASKS; ++i) {
        size += queue.SlotText(i).size() + 2;
    }
    for (const TaskListState::Kept& kept : state.Lines) {
        size += kept.Line.size();
    }
    for (const std::string& line : state.Tail) {
        size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    if (state.Bom) {
        bytes.append(UTF8_BOM);
    }
    for (int i = 0; i < MAX_TASKS; ++i) {
        std::string_view text = queue.SlotText(i);
        if (text.empty()) {
            continue;
        }
        for (std::size_t k = 0; k < state.Lines.size(); ++k) {
            if (!used[k] && state.Lines[k].Slot == text) {
                used[k] = true;
                text = state.Lines[k].Line;
                break;
            }
        }
        bytes.append(text).append(CRLF);
    }
    for (const std::string& line : state.Tail) {
        bytes.append(line).append(CRLF);
    }
    bytes.append(state.AfterEof);
    return bytes;
}

} // namespace

std::string FormatTaskList(const TaskQueue& queue, const TaskListState& state) {
    std::vector<bool> used;
    return Format(queue, state, used);
}

FileResult StageTaskList(const TaskQueue& queue, const WorkFolder& folder,
                         const TaskListState* state, TaskListStage& stage) {
    static const TaskListState none;
    stage = TaskListStage{};
    const std::string bytes = Format(queue, state != nullptr ? *state : none, stage.Used);
    stage.Fingerprint = Fingerprint(bytes);
    // The backup holds the list as it was before its last change: a rewrite of the same bytes
    // (an Add of nothing, or on a full queue) leaves it be.
    stage.Same = state != nullptr && state->Existed && stage.Fingerprint == state->Fingerprint;
    return StageFolderFile(folder, TASK_LIST_FILE, bytes, stage.File);
}

FileResult CommitTaskList(const WorkFolder& folder, TaskListStage& stage, TaskListState* state) {
    if (FileResult result = CommitFolderFile(folder, stage.File, !stage.Same); !result) {
        return result;
    }
    if (state != nullptr) {
        // A kept line whose task is gone is not written again, whatever is added later.
        std::vector<TaskListState::Kept> kept;
        for (std::size_t k = 0; k < stage.Used.size() && k < state->Lines.size(); ++k) {
            if (stage.Used[k]) {
                kept.push_back(std::move(state->Lines[k]));
            }
        }
        state->Lines = std::move(kept);
        state->Existed = true;
        state->Fingerprint = stage.Fingerprint;
        if (const auto identity = IdentifyFolderFile(folder, TASK_LIST_FILE)) {
            state->Identity = *identity;
        }
    }
    return {};
}

FileResult SaveTaskList(const TaskQueue& queue, const WorkFolder& folder, TaskListState* state) {
    TaskListStage stage;
    if (FileResult result = StageTaskList(queue, folder, state, stage); !result) {
        return result;
    }
    return CommitTaskList(folder, stage, state);
}

bool TaskListDiffers(const FileRead& read, const TaskListState& state) {
    if (!read.Result) {
        return true;
    }
    if (read.Missing) {
        return state.Existed;
    }
    return !state.Existed || Fingerprint(read.Bytes) != state.Fingerprint;
}

bool TaskListChanged(const WorkFolder& folder, const TaskListState& state) {
    return TaskListDiffers(ReadFolderFile(folder, TASK_LIST_FILE), state);
}

} // namespace murvel
