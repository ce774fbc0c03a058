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
 * a UTF-8 byte-order mark, the whole of a line a slot holds only in part), and a fingerprint
 * and identity of the file, so that an edit made outside the program can be noticed.
 */
struct TaskListState {
    /// A line no slot could hold as it stood (longer than a slot, or holding a NUL): what its
    /// slot got, and the line itself, written back in its place while a slot holds that text.
    struct Kept {
        std::string Slot;
        std::string Line;
    };

    std::vector<std::string> Tail; ///< non-blank lines after the 128th, without line ends
    std::vector<Kept> Lines;       ///< lines of the first 128 that a slot holds only in part
    std::string AfterEof;          ///< a Ctrl-Z and every byte after it, as they were
    bool Bom = false;              ///< whether the file starts with a UTF-8 byte-order mark
    bool Existed = false;          ///< whether the file existed when last read or written
    std::uint64_t Fingerprint = 0; ///< hash of the bytes last read or written
    FileIdentity Identity;         ///< of the file last read or written
};

/**
 * Fills queue from a read of data.txt: line k into slot k (at most 128 lines, each cut to 512
 * bytes of whole characters, a NUL byte read as a blank; a blank line leaves its slot free).
 * A file without any line feed has its lines ended by carriage returns. A missing file leaves
 * the queue as it was. Current is not touched. A failed read, or a file in UTF-16 (with a
 * byte-order mark, or without one but with the NUL bytes that give it away), changes nothing
 * and is returned. When state is given it receives what a rewrite keeps and the fingerprint.
 */
FileResult FillTaskList(TaskQueue& queue, const FileRead& read, TaskListState* state = nullptr);

/** Reads folder's data.txt and fills queue from it, as FillTaskList. */
FileResult LoadTaskList(TaskQueue& queue, const WorkFolder& folder, TaskListState* state = nullptr);

/**
 * The bytes SaveTaskList writes: state's byte-order mark, each used slot in index order (a
 * slot holding what state keeps a whole line for as that line), then state's tail, CR LF each,
 * then state's bytes from a Ctrl-Z on.
 */
std::string FormatTaskList(const TaskQueue& queue, const TaskListState& state = {});

/// A rewrite of data.txt staged by StageTaskList and not yet put in place.
struct TaskListStage {
    StagedFile File;
    std::uint64_t Fingerprint = 0; ///< of the bytes staged
    bool Same = false;             ///< the bytes are those the state records: the backup stays
    std::vector<bool> Used;        ///< which of the state's kept lines went in
};

/**
 * The first step of SaveTaskList: the new data.txt written and flushed beside the old one, every
 * refusal a rewrite can meet met here. Nothing is left behind on failure.
 */
FileResult StageTaskList(const TaskQueue& queue, const WorkFolder& folder,
                         const TaskListState* state, TaskListStage& stage);

/** The second step: the staged file put in place; state (when given) records it on success. */
FileResult CommitTaskList(const WorkFolder& folder, TaskListStage& stage, TaskListState* state);

/**
 * Rewrites folder's data.txt atomically from the queue and what state keeps, the old file kept
 * as data.txt.bak unless the bytes are those state records. On success state (when given) records
 * what was written; on failure the file and state are unchanged and the failure is returned.
 */
FileResult SaveTaskList(const TaskQueue& queue, const WorkFolder& folder,
                        TaskListState* state = nullptr);

/** Whether bytes without a byte-order mark look like UTF-16: NULs at every second byte. */
bool LooksLikeUtf16(std::string_view bytes);

/** The hash TaskListState keeps of the bytes last read or written. */
std::uint64_t TaskListFingerprint(std::string_view bytes);

/** True when a read of data.txt differs from what state records as last read or written. */
bool TaskListDiffers(const FileRead& read, const TaskListState& state);

/** True when folder's data.txt now differs from state, or cannot be read. */
bool TaskListChanged(const WorkFolder& folder, const TaskListState& state);

} // namespace murvel
