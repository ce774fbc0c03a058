#pragma once

#include "files/FileAccess.h"
#include "files/FileError.h"
#include "files/WorkFolder.h"
#include "queue/TaskQueue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/// File name of the task list.
constexpr std::string_view TASK_LIST_FILE = "data.txt";

/**
 * What was last read from or written to the task list file: the bytes a rewrite must keep
 * although the queue holds none of them (lines beyond the 128th, everything from a Ctrl-Z on,
 * a UTF-8 byte-order mark), and a fingerprint and identity of the file, so that an edit made
 * outside the program can be noticed.
 */
struct TaskListState {
    std::vector<std::string> Tail; ///< non-blank lines after the 128th, without line ends
    std::string AfterEof;          ///< a Ctrl-Z and every byte after it, as they were
    bool Bom = false;              ///< whether the file starts with a UTF-8 byte-order mark
    bool Existed = false;          ///< whether the file existed when last read or written
    std::uint64_t Fingerprint = 0; ///< hash of the bytes last read or written
    FileIdentity Identity;         ///< of the file last read or written
};

/**
 * Fills queue from a read of data.txt: line k into slot k (at most 128 lines, each cut to 512
 * bytes of whole characters, a NUL byte read as a blank; a blank line leaves its slot free).
 * A missing file leaves the queue as it was. Current is not touched. A failed read, or a file
 * in UTF-16, changes nothing and is returned. When state is given it receives what a rewrite
 * keeps and the fingerprint.
 */
FileResult FillTaskList(TaskQueue& queue, const FileRead& read, TaskListState* state = nullptr);

/** Reads folder's data.txt and fills queue from it, as FillTaskList. */
FileResult LoadTaskList(TaskQueue& queue, const WorkFolder& folder, TaskListState* state = nullptr);

/**
 * The bytes SaveTaskList writes: state's byte-order mark, each used slot in index order, then
 * state's tail, CR LF each, then state's bytes from a Ctrl-Z on.
 */
std::string FormatTaskList(const TaskQueue& queue, const TaskListState& state = {});

/**
 * Rewrites folder's data.txt atomically from the queue and what state keeps, the old file kept
 * as data.txt.bak. On success state (when given) records what was written; on failure the file
 * and state are unchanged and the failure is returned.
 */
FileResult SaveTaskList(const TaskQueue& queue, const WorkFolder& folder,
                        TaskListState* state = nullptr);

/** True when a read of data.txt differs from what state records as last read or written. */
bool TaskListDiffers(const FileRead& read, const TaskListState& state);

/** True when folder's data.txt now differs from state, or cannot be read. */
bool TaskListChanged(const WorkFolder& folder, const TaskListState& state);

} // namespace murvel
