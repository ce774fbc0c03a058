// Reads arbitrary bytes as the task list, then checks what no input may break: no slot over
// 512 bytes, no cut that spoils a valid line, every line kept whole through a save and a reload.
#include "FuzzFolder.h"
#include "files/FileAccess.h"
#include "queue/TaskListFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace murvel;

// Longest UTF-8 character; a cut at 512 bytes gives up at most this many bytes less one.
constexpr std::size_t LONGEST_CHAR = 4;

[[noreturn]] void Fail(const char* what, int line) {
    std::fprintf(stderr, "task list property broken: %s (line %d)\n", what, line);
    std::abort();
}

bool ValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char b = byte(i);
        std::size_t n = 0;
        std::uint32_t code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            n = 2;
            code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            n = 3;
            code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            n = 4;
            code = b & 0x07;
        } else {
            return false;
        }
        if (i + n > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += n;
    }
    return true;
}

// Whether the file starts with a UTF-8 byte-order mark, which belongs to no line.
bool HasBom(std::string_view bytes) {
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

// The bytes from the first Ctrl-Z on (after a byte-order mark), which no task holds.
std::string_view AfterEof(std::string_view bytes) {
    bytes.remove_prefix(HasBom(bytes) ? 3 : 0);
    const std::size_t eof = bytes.find('\x1A');
    return eof == std::string_view::npos ? std::string_view() : bytes.substr(eof);
}

// The lines of a task list as a text-mode reader sees them: after a byte-order mark, up to the
// first Ctrl-Z, split at line feeds, a carriage return before a line feed dropped; without any
// line feed, split at carriage returns.
std::vector<std::string_view> Lines(std::string_view bytes) {
    bytes.remove_prefix(HasBom(bytes) ? 3 : 0);
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const bool crOnly = bytes.find('\n') == std::string_view::npos;
    const char end = crOnly ? '\r' : '\n';
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find(end);
        std::string_view line = bytes.substr(0, lf);
        if (!crOnly && lf != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    }
    return lines;
}

// Checks a queue and state loaded from bytes (into a cleared queue) against the lines.
void CheckLoaded(std::string_view bytes, const TaskQueue& queue, const TaskListState& state) {
    const std::vector<std::string_view> lines = Lines(bytes);
    for (int k = 0; k < MAX_TASKS; ++k) {
        const std::string_view slot = queue.SlotText(k);
        if (slot.size() > MAX_TASK_TEXT) {
            Fail("slot over 512 bytes", __LINE__);
        }
        if (static_cast<std::size_t>(k) >= lines.size()) {
            if (!slot.empty()) {
                Fail("slot filled without a line", __LINE__);
            }
            continue;
        }
        // A NUL byte reads as a blank: no byte after it is lost.
        std::string line(lines[k]);
        for (char& c : line) {
            c = c == '\0' ? ' ' : c;
        }
        if (std::string_view(line).substr(0, slot.size()) != slot) {
            Fail("slot is not the start of its line", __LINE__);
        }
        if (line.size() <= MAX_TASK_TEXT ? slot.size() != line.size()
                                         : slot.size() <= MAX_TASK_TEXT - LONGEST_CHAR) {
            Fail("line cut shorter than it must be", __LINE__);
        }
        if (ValidUtf8(line) && !ValidUtf8(slot)) {
            Fail("cut spoiled a valid UTF-8 line", __LINE__);
        }
    }
    // Every line a slot holds only in part is kept whole for the rewrite, in file order.
    std::size_t partial = 0;
    for (int k = 0; k < MAX_TASKS && static_cast<std::size_t>(k) < lines.size(); ++k) {
        if (queue.SlotText(k) == lines[k]) {
            continue;
        }
        if (partial >= state.Lines.size() || state.Lines[partial].Line != lines[k] ||
            state.Lines[partial].Slot != queue.SlotText(k)) {
            Fail("a line a slot holds in part is not kept whole", __LINE__);
        }
        ++partial;
    }
    if (partial != state.Lines.size()) {
        Fail("a line is kept that its slot holds whole", __LINE__);
    }
    std::vector<std::string_view> tail;
    for (std::size_t k = MAX_TASKS; k < lines.size(); ++k) {
        if (!lines[k].empty()) {
            tail.push_back(lines[k]);
        }
    }
    if (state.Bom != HasBom(bytes) || state.AfterEof != AfterEof(bytes)) {
        Fail("byte-order mark or the bytes from a Ctrl-Z on not kept", __LINE__);
    }
    if (tail.size() != state.Tail.size()) {
        Fail("lines beyond the 128th lost", __LINE__);
    }
    for (std::size_t k = 0; k < tail.size(); ++k) {
        if (tail[k] != state.Tail[k]) {
            Fail("line beyond the 128th changed", __LINE__);
        }
    }
}

std::string Saved(const TaskQueue& queue, const TaskListState& state) {
    std::string bytes = state.Bom ? "\xEF\xBB\xBF" : "";
    std::vector<bool> used(state.Lines.size(), false);
    for (int k = 0; k < MAX_TASKS; ++k) {
        std::string_view text = queue.SlotText(k);
        if (text.empty()) {
            continue;
        }
        // A slot holding what a kept line was cut to is written as that line.
        for (std::size_t i = 0; i < state.Lines.size(); ++i) {
            if (!used[i] && state.Lines[i].Slot == text) {
                used[i] = true;
                text = state.Lines[i].Line;
                break;
            }
        }
        bytes.append(text).append("\r\n");
    }
    for (const std::string& line : state.Tail) {
        bytes.append(line).append("\r\n");
    }
    return bytes.append(state.AfterEof);
}

// Whether a rewrite reads back as it stands: the used slots close up from slot 0, and lines
// beyond them only when every slot is used.
bool Canonical(const TaskQueue& queue, const TaskListState& state) {
    int used = 0;
    for (int k = 0; k < MAX_TASKS; ++k) {
        if (queue.SlotText(k).empty()) {
            continue;
        }
        if (used != k) {
            return false;
        }
        ++used;
    }
    return state.Tail.empty() || used == MAX_TASKS;
}

struct Loaded {
    TaskQueue Queue;
    TaskListState State;
};

bool StartsWithUtf16Mark(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

// Loads the file in the folder and checks the result against expected bytes; false when the
// file is in UTF-16, which is refused and changes nothing.
bool LoadAndCheck(Loaded& loaded, std::string_view expected) {
    loaded.Queue.Clear();
    const TaskListState before = loaded.State;
    const FileResult result = LoadTaskList(loaded.Queue, FuzzFolder::Folder(), &loaded.State);
    if (StartsWithUtf16Mark(expected) || LooksLikeUtf16(expected)) {
        if (result || result.Error().Fault != FileFault::Utf16 ||
            loaded.Queue.ComputeView().Count != 0 || loaded.State.Tail != before.Tail) {
            Fail("a UTF-16 file was read", __LINE__);
        }
        return false;
    }
    if (!result) {
        Fail("load failed", __LINE__);
    }
    if (!loaded.State.Existed || TaskListChanged(FuzzFolder::Folder(), loaded.State)) {
        Fail("state does not match the file just read", __LINE__);
    }
    CheckLoaded(expected, loaded.Queue, loaded.State);
    return true;
}

// Saves and checks that the file holds every used slot and the tail, nothing else.
std::string SaveAndCheck(Loaded& loaded) {
    if (!SaveTaskList(loaded.Queue, FuzzFolder::Folder(), &loaded.State)) {
        Fail("save failed", __LINE__);
    }
    const FileRead written = ReadFolderFile(FuzzFolder::Folder(), TASK_LIST_FILE);
    const std::string expected = Saved(loaded.Queue, loaded.State);
    if (!written.Result || written.Bytes != expected) {
        Fail("save did not write every task and the tail", __LINE__);
    }
    if (TaskListChanged(FuzzFolder::Folder(), loaded.State)) {
        Fail("state does not match the file just written", __LINE__);
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FuzzFolder::Write(TASK_LIST_FILE, input);

    static Loaded first;
    static Loaded second;
    static Loaded third;
    if (!LoadAndCheck(first, input)) {
        return 0;
    }
    const std::string firstSave = SaveAndCheck(first);
    // A first task whose bytes look like a UTF-16 mark makes a file that is refused next time:
    // kept as it is, never rewritten.
    if (!LoadAndCheck(second, firstSave)) {
        return 0;
    }
    SaveAndCheck(second);
    // Once the gaps are closed, a rewrite is a fixed point: the same queue comes back.
    if (Canonical(second.Queue, second.State)) {
        if (!LoadAndCheck(third, Saved(second.Queue, second.State))) {
            Fail("a rewrite reads as UTF-16", __LINE__);
        }
        for (int k = 0; k < MAX_TASKS; ++k) {
            if (third.Queue.SlotText(k) != second.Queue.SlotText(k)) {
                Fail("reload of a rewrite changed a slot", __LINE__);
            }
        }
        if (third.State.Tail != second.State.Tail) {
            Fail("reload of a rewrite changed the tail", __LINE__);
        }
    }
    return 0;
}
