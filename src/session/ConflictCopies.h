#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"
#include "queue/TaskListFile.h"
#include "queue/TaskQueue.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace murvel {

/// What taking in the sync tools' conflict copies did.
struct ConflictMerge {
    std::vector<std::string> Merged; ///< copies taken in and removed, log.txt's first
    std::vector<FileError> Failures; ///< copies or files that could not be read, written or removed
    bool Found = false;              ///< whether the folder held any copy at all
};

/** Whether name is a conflict copy of data.txt or log.txt, the two files merged. */
bool IsTaskCopyName(std::string_view name);

/** Whether folder holds a conflict copy of data.txt or log.txt now: one read of the folder. */
bool HasConflictCopies(const WorkFolder& folder);

/**
 * Takes the conflict copies of log.txt and data.txt in folder into the files themselves, and
 * removes each copy once what it holds is safely written; the caller holds the folder's lock.
 * log.txt gains the lines of its copies that it lacks; data.txt gains every task of a copy that
 * is neither in it nor in the merged log, and loses each task that the merged log finishes and
 * a copy no longer lists (finished on the other machine). A copy that cannot be read stays, with
 * its failure; while a copy of log.txt cannot be read, the copies of data.txt wait too, since a
 * task it finished could come back.
 */
ConflictMerge MergeConflictCopies(const WorkFolder& folder);

/** Removes the conflict copies of pamo.ini, once this machine's settings are written again. */
ConflictMerge RemoveSettingsCopies(const WorkFolder& folder);

/**
 * log's bytes with the lines of copy that log lacks, each once, placed by their time stamps
 * (lines without one at the end); every byte of log stays. Returns log unchanged when copy
 * adds nothing.
 */
std::string MergeLogBytes(std::string_view log, std::string_view copy);

/** The texts of the tasks that log's lines finish. */
std::unordered_set<std::string> FinishedTexts(std::string_view log);

/**
 * Frees each slot (and drops each line kept after the 128th) whose task finished names and copy
 * does not list as often, then adds to queue (or, when it is full, to the lines kept after the
 * 128th) each task of copy that queue and state do not hold as often and that finished does not
 * name; copy's Ctrl-Z tail is kept after state's own. Returns whether anything changed.
 */
bool MergeTaskCopy(TaskQueue& queue, TaskListState& state, const TaskQueue& copy,
                   const TaskListState& copyState, const std::unordered_set<std::string>& finished);

} // namespace murvel
