#pragma once

#include "queue/TaskSlot.h"

#include <array>
#include <cstddef>

namespace murvel {

/// Longest DisplayText: 24 bytes of text and "...".
constexpr std::size_t DISPLAY_TEXT_BYTES = 24;

/**
 * What the window shows, as computed by TaskQueue::ComputeView.
 * The text pointers point into the queue's slots: the view is valid until the queue changes.
 */
struct QueueView {
    int Current = 0;              ///< settled current index, 0 for an empty queue
    const char* CurrentText = ""; ///< full text of the current slot, zero-terminated
    char DisplayText[DISPLAY_TEXT_BYTES + 4] = {};   ///< CurrentText cut to 24 bytes plus "..."
    std::array<const char*, MAX_TASKS - 1> Others{}; ///< other texts in ring order
    int Count = 0;                                   ///< used slots, the current one included

    /** Number of valid entries of Others. */
    int OtherCount() const { return Count > 0 ? Count - 1 : 0; }
};

} // namespace murvel
