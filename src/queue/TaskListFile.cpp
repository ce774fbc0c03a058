#include "queue/TaskListFile.h"

#include "queue/FileAccess.h"

#include <cstring>

namespace murvel {

namespace {

constexpr char CTRL_Z = '\x1A';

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
// it is dropped; a last line without a line feed counts; a Ctrl-Z ends the text.
template <typename Take> void ForEachLine(std::string_view text, Take take) {
    if (const std::size_t eof = text.find(CTRL_Z); eof != std::string_view::npos) {
        text = text.substr(0, eof);
    }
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

void LoadTaskList(TaskQueue& queue, const std::filesystem::path& dir, TaskListState* state) {
    const std::optional<std::string> bytes = ReadWholeFile(dir / TASK_LIST_FILE);
    if (state != nullptr) {
        *state = TaskListState{};
    }
    if (!bytes) {
        return;
    }
    if (state != nullptr) {
        state->Existed = true;
        state->Fingerprint = Fingerprint(*bytes);
    }
    int index = 0;
    ForEachLine(*bytes, [&](std::string_view line) {
        if (index < MAX_TASKS) {
            // SetSlotText keeps at most 512 bytes of whole characters and ends the text at a
            // NUL byte, since a slot holds a zero-terminated text.
            queue.SetSlotText(index++, line);
        } else if (state != nullptr && !line.empty()) {
            state->Tail.emplace_back(line);
        }
    });
}

std::string FormatTaskList(const TaskQueue& queue, const std::vector<std::string>& tail) {
    std::size_t size = 0;
    for (int i = 0; i < MAX_TASKS; ++i) {
        size += queue.SlotText(i).size() + 2;
    }
    for (const std::string& line : tail) {
        size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (int i = 0; i < MAX_TASKS; ++i) {
        const std::string_view text = queue.SlotText(i);
        if (!text.empty()) {
            bytes.append(text).append("\r\n");
        }
    }
    for (const std::string& line : tail) {
        bytes.append(line).append("\r\n");
    }
    return bytes;
}

bool SaveTaskList(const TaskQueue& queue, const std::filesystem::path& dir, TaskListState* state) {
    static const std::vector<std::string> noTail;
    const std::string bytes = FormatTaskList(queue, state != nullptr ? state->Tail : noTail);
    if (!ReplaceFileAtomically(dir / TASK_LIST_FILE, bytes)) {
        return false;
    }
    if (state != nullptr) {
        state->Existed = true;
        state->Fingerprint = Fingerprint(bytes);
    }
    return true;
}

bool TaskListChanged(const std::filesystem::path& dir, const TaskListState& state) {
    const std::optional<std::string> bytes = ReadWholeFile(dir / TASK_LIST_FILE);
    if (bytes.has_value() != state.Existed) {
        return true;
    }
    return bytes && Fingerprint(*bytes) != state.Fingerprint;
}

} // namespace murvel
