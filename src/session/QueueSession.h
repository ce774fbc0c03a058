#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"
#include "queue/QueueView.h"
#include "queue/TaskListFile.h"
#include "queue/TaskQueue.h"
#include "settings/Settings.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

class FolderLock;
struct ConflictMerge;

/// What a command did, for the window to show.
struct CommandOutcome {
    bool ViewChanged = false; ///< the queue changed (by the command or a reload): show it again
    bool QueueFull = false;   ///< Add found every slot in use and stored nothing
    bool Stale = false;       ///< Del found another current task after a reload and did nothing
    FileResult Result;        ///< the first failure met, if any
};

/**
 * The commands on one folder's task queue and files, shared by every front end. Every command
 * that writes data.txt or log.txt holds the folder's lock for the whole of reading, reloading,
 * applying the command, logging and rewriting, so that instances sharing the folder never lose,
 * duplicate or revive a task. A task list that could not be saved stays in memory and is saved
 * by the next command or Sync; failures stand until the same file next succeeds.
 */
class QueueSession final {
public:
    /** Opens folder for the whole run; the time of a log line comes from clock. */
    explicit QueueSession(
        const std::filesystem::path& folder,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });

    /** Reads the settings, defaults where pamo.ini cannot be read (the failure stands). */
    FileResult LoadSettings(Settings& settings);
    /** Clears the queue and loads data.txt; a file that cannot be read leaves it empty. */
    FileResult Start();

    /** Adds text (when not empty) and rewrites data.txt. */
    CommandOutcome Add(std::string_view text);
    /**
     * Finishes the current task, if it is still shown: the new data.txt staged first, then the
     * log line, then data.txt replaced; a finish that fails before its line is logged changes
     * nothing, and one whose line is logged is never undone (see SettleFinish).
     */
    CommandOutcome Del(std::string_view shown) { return DelAt(0, shown); }
    /**
     * Finishes the task at position of the list (0 the current one, then the others in the order
     * ComputeView gives them) if it still holds shown, as Del does; Stale and nothing done
     * otherwise.
     */
    CommandOutcome DelAt(int position, std::string_view shown);
    /** Moves on to the next task; writes nothing but a list still unsaved. */
    CommandOutcome Skip();
    /**
     * Moves the current task after the last used slot and rewrites data.txt, so that the next
     * task comes first for every later start; what Skip is for a program that keeps no index.
     */
    CommandOutcome MoveCurrentToEnd();
    /** Makes the highest slot holding text current; writes nothing but a list still unsaved. */
    CommandOutcome Select(std::string_view text);
    /** Reloads data.txt when it changed outside, and saves a list still unsaved. */
    CommandOutcome Sync();
    /** Cheap: whether data.txt looks changed since last read or written, or a save is due. */
    bool NeedsSync() const;

    /** Writes the settings with the window corner left, top. */
    FileResult SaveSettings(const Settings& settings, int left, int top);

    /** Settles Current on the first used slot and returns what the window shows. */
    QueueView ComputeView() { return Queue_.ComputeView(); }
    const TaskQueue& Queue() const { return Queue_; }
    /** The current task's text, what Del is given as shown; empty when there is none. */
    std::string CurrentText() const { return std::string(Queue_.SlotText(Queue_.Current())); }
    const WorkFolder& Folder() const { return Folder_; }

    /** The failures that stand, one per file and action, oldest first. */
    const std::vector<FileError>& Failures() const { return Failures_; }
    /** Texts of tasks added but not yet in data.txt, those waiting for a free slot included. */
    std::vector<std::string> UnsavedTasks() const { return PendingTexts(false); }
    /** Texts of tasks finished (and logged) but still in data.txt. */
    std::vector<std::string> UnsavedFinishes() const { return Unapplied_; }
    /** Whether a change of the queue has not reached data.txt yet. */
    bool HasUnsaved() const { return !Pending_.empty() || !Unapplied_.empty(); }
    /** How many conflict copies of a sync tool this session has merged into the files. */
    std::size_t MergedCopies() const { return MergedCopies_; }
    /** The leftover a missing data.txt was brought back from at start; empty when none. */
    const std::string& RecoveredFrom() const { return RecoveredFrom_; }

private:
    struct PendingOp {
        bool Remove = false;
        std::string Text;
        bool Placed = true; ///< an add that found a slot; one that did not waits for room
    };

    FileResult Locked(const FolderLock& lock, std::string_view file);
    void TakeCopies(const ConflictMerge& merge);
    FileResult Refresh(CommandOutcome& outcome);
    FileResult Settle();
    FileResult Finish(int slot, std::string_view shown);
    FileResult LockedRefresh(const FolderLock& lock, CommandOutcome& outcome);
    CommandOutcome SaveIfPending(CommandOutcome outcome);
    void Replay();
    bool PlaceWaiting();
    bool HasChanges() const;
    FileResult SaveList();
    void Tidy(bool atStart);
    FileResult Note(FileResult result, std::string_view file);
    void Clear(std::string_view file, std::initializer_list<FileAction> actions);
    std::vector<std::string> PendingTexts(bool removed) const;

    WorkFolder Folder_;
    std::function<std::time_t()> Clock_;
    TaskQueue Queue_;
    TaskListState ListState_;
    std::vector<PendingOp> Pending_;
    // Finishes logged whose data.txt is not in place yet: their record in the folder stands.
    std::vector<std::string> Unapplied_;
    // What the last try to settle such a finish failed on, until a try succeeds.
    std::optional<FileError> SettleFailure_;
    std::vector<FileError> Failures_;
    std::size_t MergedCopies_ = 0;
    std::string RecoveredFrom_;
    std::string TidyFailure_;
};

} // namespace murvel
