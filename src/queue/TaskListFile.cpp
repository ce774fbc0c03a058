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
// it is dropped; a last line without a line feed counts.
template <typename Take> void ForEachLine(std::string_view text, Take take) {
    while (!text.empty()) {
        const void* lf = std::memchr(text.data(), '\n', text.size());
        const std::size_t length =
            lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data())
                          : text.size();
        std::string_view line = text.substr(0, length);
        if (lf != nullptr && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        take(line);
        text.remove_prefix(lf != nullptr ? length + 1 : length);
    }
}

} // namespace

FileResult FillTaskList(TaskQueue& queue, const FileRead& read, TaskListState* state) {
    if (!read.Result) {
        return read.Result;
    }
    std::string_view text = read.Bytes;
    if (StartsWithUtf16Bom(text)) {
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
            // A slot holds a zero-terminated text: a NUL would end it there and drop the rest.
            if (line.find('\0') != std::string_view::npos) {
                blanked.assign(line);
                std::replace(blanked.begin(), blanked.end(), '\0', ' ');
                line = blanked;
            }
            queue.SetSlotText(index++, line);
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

std::string FormatTaskList(const TaskQueue& queue, const TaskListState& state) {
    std::size_t size = UTF8_BOM.size() + state.AfterEof.size();
    for (int i = 0; i < MAX_TASKS; ++i) {
        size += queue.SlotText(i).size() + 2;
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
        const std::string_view text = queue.SlotText(i);
        if (!text.empty()) {
            bytes.append(text).append(CRLF);
        }
    }
    for (const std::string& line : state.Tail) {
        bytes.append(line).append(CRLF);
    }
    bytes.append(state.AfterEof);
    return bytes;
}

FileResult SaveTaskList(const TaskQueue& queue, const WorkFolder& folder, TaskListState* state) {
    static const TaskListState none;
    const std::string bytes = FormatTaskList(queue, state != nullptr ? *state : none);
    if (FileResult result = ReplaceFolderFile(folder, TASK_LIST_FILE, bytes, true); !result) {
        return result;
    }
    if (state != nullptr) {
        state->Existed = true;
        state->Fingerprint = Fingerprint(bytes);
        if (const auto identity = IdentifyFolderFile(folder, TASK_LIST_FILE)) {
            state->Identity = *identity;
        }
    }
    return {};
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
