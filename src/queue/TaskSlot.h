#pragma once

#include <cstddef>

namespace murvel {

/// Longest task text a slot holds, in bytes.
constexpr std::size_t MAX_TASK_TEXT = 512;
/// Number of slots in the ring.
constexpr int MAX_TASKS = 128;

/// One task text of at most MAX_TASK_TEXT bytes and its terminating zero; empty marks a free slot.
struct TaskSlot {
    char Text[MAX_TASK_TEXT + 1] = {};
};

} // namespace murvel
