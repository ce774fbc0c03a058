#pragma once

#include "queue/QueueView.h"
#include "queue/TaskSlot.h"

#include <cstdint>
#include <string_view>

namespace murvel {

/**
 * The fixed ring of MAX_TASKS task slots and the current index. Queue order is ring order
 * starting at Current. No operation allocates.
 */
class TaskQueue final {
public:
    /** Frees every slot and sets Current to 0. */
    void Clear();
    /**
     * Stores text (cut to 512 bytes of whole characters) in the lowest free slot; false when full
     * (or when the text is empty, which would leave the slot free).
     */
    bool Add(std::string_view text);
    /** Whether text, stored in a slot, would leave it used: not empty, nor cut to nothing by a NUL.
     */
    static bool HoldsText(std::string_view text);
    /** Frees slot index and moves every later slot up by one; Current is unchanged. */
    void RemoveAt(int index);
    /** Advances Current by one, wrapping from 127 to 0, without looking at the slot. */
    void Skip();
    /** Makes the highest slot whose text equals text current; unchanged when none matches. */
    void SelectByText(std::string_view text);
    /** What the window shows: the first used slot from Current on is the current task. */
    QueueView View() const;
    /** View(), and Current settled on the current task it found (0 for an empty queue). */
    QueueView ComputeView();
    /** The text of slot index, empty when free. */
    std::string_view SlotText(int index) const;
    /** Replaces the text of slot index (cut to 512 bytes of whole characters); empty frees it. */
    void SetSlotText(int index, std::string_view text);

    /** The current index, 0..127. */
    int Current() const { return Current_; }

    TaskQueue();

private:
    const TaskSlot& Slot(int index) const { return Slots_[Order_[index]]; }
    TaskSlot& Slot(int index) { return Slots_[Order_[index]]; }

    TaskSlot Slots_[MAX_TASKS];
    // Which storage slot holds queue slot i: RemoveAt moves 127 bytes of this instead of the
    // texts themselves.
    std::uint8_t Order_[MAX_TASKS];
    int Current_ = 0;
};

} // namespace murvel
