#include "queue/TaskQueue.h"

#include "text/TextCut.h"

#include <cstring>

namespace murvel {

namespace {

// Longest UTF-8 character: a cut at n bytes needs to see n + 3 bytes to know whether the
// character that starts before n ends before it.
constexpr std::size_t CHAR_LOOKAHEAD = 3;

bool ValidIndex(int index) {
    return index >= 0 && index < MAX_TASKS;
}

// The slot text is zero-terminated, so a text holding a NUL byte ends there. Only the first
// 512 bytes (and the few that decide the last character) are looked at, whatever the length.
std::string_view SlotSized(std::string_view text) {
    text = text.substr(0, MAX_TASK_TEXT + CHAR_LOOKAHEAD);
    // find, not memchr: an empty view may have no data pointer at all.
    text = text.substr(0, text.find('\0'));
    return CutToWholeChars(text, MAX_TASK_TEXT);
}

void Store(TaskSlot& slot, std::string_view text) {
    const std::string_view cut = SlotSized(text);
    // copy, not memcpy: an empty view may have no data pointer at all.
    cut.copy(slot.Text, cut.size());
    slot.Text[cut.size()] = '\0';
}

bool Used(const TaskSlot& slot) {
    return slot.Text[0] != '\0';
}

} // namespace

TaskQueue::TaskQueue() {
    for (int i = 0; i < MAX_TASKS; ++i) {
        Order_[i] = static_cast<std::uint8_t>(i);
    }
}

void TaskQueue::Clear() {
    for (TaskSlot& slot : Slots_) {
        slot.Text[0] = '\0';
    }
    Current_ = 0;
}

bool TaskQueue::HoldsText(std::string_view text) {
    return !SlotSized(text).empty();
}

bool TaskQueue::Add(std::string_view text) {
    if (!HoldsText(text)) {
        return false; // an empty text would leave the slot free: nothing to store
    }
    for (int i = 0; i < MAX_TASKS; ++i) {
        if (!Used(Slot(i))) {
            Store(Slot(i), text);
            return true;
        }
    }
    return false;
}

void TaskQueue::RemoveAt(int index) {
    if (!ValidIndex(index)) {
        return;
    }
    // Every later slot moves up by one and the freed one becomes the last.
    const std::uint8_t freed = Order_[index];
    std::memmove(Order_ + index, Order_ + index + 1,
                 static_cast<std::size_t>(MAX_TASKS - 1 - index));
    Order_[MAX_TASKS - 1] = freed;
    Slots_[freed].Text[0] = '\0';
}

void TaskQueue::Skip() {
    ++Current_;
    if (Current_ >= MAX_TASKS) {
        Current_ = 0;
    }
}

void TaskQueue::SelectByText(std::string_view text) {
    // No slot can hold a NUL byte or more than 512 bytes.
    if (text.size() > MAX_TASK_TEXT || text.find('\0') != std::string_view::npos) {
        return;
    }
    for (int i = 0; i < MAX_TASKS; ++i) {
        const char* slot = Slot(i).Text;
        if (std::string_view(slot, text.size()) == text && slot[text.size()] == '\0') {
            Current_ = i;
        }
    }
}

QueueView TaskQueue::View() const {
    QueueView view;
    int current = 0;
    bool found = false;
    int others = 0;
    for (int i = 0; i < MAX_TASKS; ++i) {
        int n = Current_ + i;
        if (n >= MAX_TASKS) {
            n -= MAX_TASKS;
        }
        const TaskSlot& slot = Slot(n);
        if (!Used(slot)) {
            continue;
        }
        if (!found) {
            found = true;
            current = n;
            view.CurrentText = slot.Text;
        } else {
            view.Others[others++] = slot.Text;
        }
    }
    view.Count = found ? others + 1 : 0;

    // Only the start of the text is looked at: one byte past what the cut needs tells whether
    // anything was left out.
    const std::size_t limit = DISPLAY_TEXT_BYTES + CHAR_LOOKAHEAD + 1;
    std::size_t seen = 0;
    while (seen < limit && view.CurrentText[seen] != '\0') {
        ++seen;
    }
    const std::size_t kept =
        WholeCharPrefix(std::string_view(view.CurrentText, seen), DISPLAY_TEXT_BYTES);
    std::memcpy(view.DisplayText, view.CurrentText, kept);
    std::size_t end = kept;
    if (seen > kept) {
        std::memcpy(view.DisplayText + end, "...", 3);
        end += 3;
    }
    view.DisplayText[end] = '\0';

    view.Current = current;
    return view;
}

QueueView TaskQueue::ComputeView() {
    const QueueView view = View();
    Current_ = view.Current; // settled: a Skip or RemoveAt may have left it on a free slot
    return view;
}

std::string_view TaskQueue::SlotText(int index) const {
    if (!ValidIndex(index)) {
        return {};
    }
    return Slot(index).Text;
}

void TaskQueue::SetSlotText(int index, std::string_view text) {
    if (!ValidIndex(index)) {
        return;
    }
    Store(Slot(index), text);
}

} // namespace murvel
