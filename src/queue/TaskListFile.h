#pragma once

#include "queue/TaskQueue.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/// File name of the task list.
constexpr std::string_view TASK_LIST_FILE = "data.txt";

/**
 * What was last read from or written to the task list file: the lines beyond the queue's 128,
 * kept so that a rewrite loses none of them, and a fingerprint of the bytes, so that an edit
 * made outside the program can be noticed.
 */
struct TaskListState {
    std::vector<std::string> Tail; ///< non-blank lines after the 128th, without line ends
    bool Existed = false;          ///< whether the file existed when last read or written
    std::uint64_t Fingerprint = 0; ///< hash of the bytes last read or written
};

/**
 * Fills queue from dir/data.txt: line k into slot k (at most 128 lines, each cut to 512 bytes of
 * whole characters; a blank line leaves its slot free). A missing file leaves the queue as it
 * was. Current is not touched. When state is given it receives the tail and the fingerprint.
 */
void LoadTaskList(TaskQueue& queue, const std::filesystem::path& dir,
                  TaskListState* state = nullptr);

/** The bytes SaveTaskList writes: each used slot in index order, then the tail, CR LF each. */
std::string FormatTaskList(const TaskQueue& queue, const std::vector<std::string>& tail = {});

/**
 * Rewrites dir/data.txt atomically from the queue and state's tail. On success state (when given)
 * records what was written; on failure the file and state are unchanged and the result is false.
 */
bool SaveTaskList(const TaskQueue& queue, const std::filesystem::path& dir,
                  TaskListState* state = nullptr);

/** True when dir/data.txt now differs from what state records as last read or written. */
bool TaskListChanged(const std::filesystem::path& dir, const TaskListState& state);

} // namespace murvel
