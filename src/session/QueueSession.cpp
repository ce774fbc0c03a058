#include "session/QueueSession.h"

#include "files/ConflictCopyName.h"
#include "files/FailureText.h"
#include "files/FolderLock.h"
#include "queue/CompletionLog.h"
#include "queue/FinishRecord.h"
#include "queue/LeftoverTidy.h"
#include "session/ConflictCopies.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cstdio>

namespace murvel {

namespace {

// Nobody sees standard error when the program is started from a menu, but a terminal does.
void Tell(const FileError& error, const WorkFolder& folder) {
    const std::string line = FailureLine(error, folder.CurrentPath()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool SameFailure(const FileError& a, std::string_view file, FileAction action) {
    return a.File == file && a.Action == action;
}

} // namespace

QueueSession::QueueSession(const std::filesystem::path& folder, std::function<std::time_t()> clock)
    : Folder_(folder), Clock_(std::move(clock)) {
    if (!Folder_.OpenResult()) {
        Note(Folder_.OpenResult(), "");
    }
}

FileResult QueueSession::Note(FileResult result, std::string_view file) {
    if (result) {
        return result;
    }
    FileError error = result.Error();
    if (error.File.empty()) {
        error.File = std::string(file);
    }
    Tell(error, Folder_);
    const auto same = std::find_if(Failures_.begin(), Failures_.end(), [&](const FileError& e) {
        return SameFailure(e, error.File, error.Action);
    });
    if (same != Failures_.end()) {
        *same = error;
    } else {
        Failures_.push_back(error);
    }
    return error;
}

void QueueSession::Clear(std::string_view file, std::initializer_list<FileAction> actions) {
    Failures_.erase(std::remove_if(Failures_.begin(), Failures_.end(),
                                   [&](const FileError& e) {
                                       return std::any_of(actions.begin(), actions.end(),
                                                          [&](FileAction action) {
                                                              return SameFailure(e, file, action);
                                                          });
                                   }),
                    Failures_.end());
}

// The lock's own failure stands until the lock is had again for the same file.
FileResult QueueSession::Locked(const FolderLock& lock, std::string_view file) {
    if (lock.Result()) {
        Clear(file, {FileAction::Lock});
    }
    return Note(lock.Result(), file);
}

// The lock had, and the list taken in from the file: where every command that writes starts.
FileResult QueueSession::LockedRefresh(const FolderLock& lock, CommandOutcome& outcome) {
    if (FileResult locked = Locked(lock, TASK_LIST_FILE); !locked) {
        return locked;
    }
    if (FileResult settled = Settle(); !settled) {
        return settled;
    }
    return Refresh(outcome);
}

// What a merge of conflict copies did: the failures of copies (and of the folder's listing)
// stand until the next merge, which tells them anew.
void QueueSession::TakeCopies(const ConflictMerge& merge) {
    Failures_.erase(std::remove_if(Failures_.begin(), Failures_.end(),
                                   [](const FileError& e) {
                                       return (e.File.empty() && e.Action == FileAction::Read) ||
                                              IsTaskCopyName(e.File) ||
                                              (e.File == COMPLETION_LOG_FILE &&
                                               e.Action == FileAction::Write);
                                   }),
                    Failures_.end());
    for (const FileError& error : merge.Failures) {
        Note(error, error.File);
    }
    MergedCopies_ += merge.Merged.size();
}

// Under the lock: a finish that a process (this one among them) left half done is completed or
// forgotten before anything else reads the files.
FileResult QueueSession::Settle() {
    const FileResult result = SettleFinish(Folder_);
    if (!result) {
        const FileResult noted = Note(result, FINISH_RECORD_FILE);
        SettleFailure_ = noted.Error();
        return noted;
    }
    // Whatever stopped an earlier settling (a list or log it could not write) has gone now.
    if (SettleFailure_) {
        Clear(SettleFailure_->File, {SettleFailure_->Action});
        SettleFailure_.reset();
    }
    if (!Unapplied_.empty()) {
        // This session's own finish is in data.txt now: the write that failed for it is done.
        Unapplied_.clear();
        Clear(TASK_LIST_FILE, {FileAction::Write});
    }
    Clear(FINISH_RECORD_FILE, {FileAction::Read, FileAction::Write});
    return result;
}

FileResult QueueSession::LoadSettings(Settings& settings) {
    const FileResult result = murvel::LoadSettings(settings, Folder_);
    if (result) {
        Clear(SETTINGS_FILE, {FileAction::Read});
    }
    return Note(result, SETTINGS_FILE);
}

FileResult QueueSession::Start() {
    Queue_.Clear();
    ListState_ = TaskListState{};
    Pending_.clear();
    RecoveredFrom_.clear();
    Tidy(true);
    Unapplied_.clear();
    // A finish cut short is settled first, and sync tools' conflict copies merged; what cannot
    // be done now is by the next command, which does both before it acts, and the list is shown
    // all the same.
    FileResult settled;
    const bool finishLeft = IdentifyFolderFile(Folder_, FINISH_RECORD_FILE).has_value();
    if (finishLeft || HasConflictCopies(Folder_)) {
        const FolderLock lock(Folder_);
        // Held past the wait, the lock is another instance's at work (often on the very finish
        // the record is of): the list is read all the same, and the next command does the rest.
        const bool busy = !lock.Result() && lock.Result().Error().Fault == FileFault::LockBusy;
        if (!busy) {
            settled = Locked(lock, TASK_LIST_FILE);
        }
        if (!busy && settled && finishLeft) {
            settled = Settle();
        }
        if (!busy && settled) {
            TakeCopies(MergeConflictCopies(Folder_));
        }
    }
    const FileResult result = LoadTaskList(Queue_, Folder_, &ListState_);
    if (result) {
        Clear(TASK_LIST_FILE, {FileAction::Read});
    }
    return result ? settled : Note(result, TASK_LIST_FILE);
}

// Under the lock: takes in what another program saved, and applies what is still unsaved here.
FileResult QueueSession::Refresh(CommandOutcome& outcome) {
    TakeCopies(MergeConflictCopies(Folder_));
    const FileRead read = ReadFolderFile(Folder_, TASK_LIST_FILE);
    if (!TaskListDiffers(read, ListState_)) {
        // The same bytes in a file written anew (a rewrite without change, a touch): nothing to
        // reload, but NeedsSync must compare with this file from now on.
        ListState_.Identity = read.Identity;
        Clear(TASK_LIST_FILE, {FileAction::Read});
        outcome.ViewChanged = PlaceWaiting() || outcome.ViewChanged;
        return {};
    }
    TaskQueue loaded;
    TaskListState state;
    if (FileResult result = FillTaskList(loaded, read, &state); !result) {
        return Note(result, TASK_LIST_FILE);
    }
    Clear(TASK_LIST_FILE, {FileAction::Read});
    const std::string current = CurrentText();
    Queue_ = loaded;
    ListState_ = std::move(state);
    Replay();
    if (!current.empty()) {
        Queue_.SelectByText(current);
    }
    outcome.ViewChanged = true;
    return {};
}

// The changes not yet saved, applied again to a list just reloaded. An add that finds the
// list full waits, unplaced, for a slot to come free.
void QueueSession::Replay() {
    for (PendingOp& op : Pending_) {
        if (!op.Remove) {
            op.Placed = Queue_.Add(op.Text);
            continue;
        }
        for (int i = MAX_TASKS - 1; i >= 0; --i) {
            if (Queue_.SlotText(i) == op.Text) {
                Queue_.RemoveAt(i);
                break;
            }
        }
    }
}

// Gives the adds still waiting a slot where one is free; true when one got it.
bool QueueSession::PlaceWaiting() {
    bool placed = false;
    for (PendingOp& op : Pending_) {
        if (!op.Remove && !op.Placed) {
            op.Placed = Queue_.Add(op.Text);
            placed = placed || op.Placed;
        }
    }
    return placed;
}

bool QueueSession::HasChanges() const {
    return std::any_of(Pending_.begin(), Pending_.end(),
                       [](const PendingOp& op) { return op.Placed; });
}

FileResult QueueSession::SaveList() {
    const FileResult result = SaveTaskList(Queue_, Folder_, &ListState_);
    if (!result) {
        return Note(result, TASK_LIST_FILE);
    }
    Pending_.erase(std::remove_if(Pending_.begin(), Pending_.end(),
                                  [](const PendingOp& op) { return op.Placed; }),
                   Pending_.end());
    Clear(TASK_LIST_FILE, {FileAction::Write, FileAction::Read, FileAction::Lock});
    RecoveredFrom_.clear(); // told until the list it brought back is saved again
    Tidy(false);
    return result;
}

// Leftovers of saves killed half-way, put right under the lock (taken here at start, held by
// the caller after a save); a list brought back from one is told like a failure is.
void QueueSession::Tidy(bool atStart) {
    LeftoverTidy::Report report;
    if (atStart) {
        if (!LeftoverTidy::Any(Folder_)) {
            return; // nothing to put right: loading takes no lock and writes nothing
        }
        const FolderLock lock(Folder_);
        if (!lock.Result()) {
            return; // another instance is at work; the next save tidies
        }
        report = LeftoverTidy::AtStart(Folder_, Clock_());
    } else {
        report.Result = LeftoverTidy::AfterSave(Folder_, Clock_());
    }
    if (!report.RecoveredFrom.empty()) {
        RecoveredFrom_ = report.RecoveredFrom;
        const std::string line =
            RecoveryLine(std::string(TASK_LIST_FILE), RecoveredFrom_, Folder_.CurrentPath()) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    if (!TidyFailure_.empty()) {
        Clear(TidyFailure_, {FileAction::Write});
        TidyFailure_.clear();
    }
    if (!report.Result) {
        TidyFailure_ = report.Result.Error().File;
        Note(report.Result, TidyFailure_);
    }
}

CommandOutcome QueueSession::Add(std::string_view text) {
    CommandOutcome outcome;
    const FolderLock lock(Folder_);
    bool readable = false;
    if (outcome.Result = LockedRefresh(lock, outcome); outcome.Result) {
        readable = true;
    }
    // A text a slot cannot hold (empty, or cut to nothing by a NUL) adds nothing, and the
    // queue is not full for it.
    if (TaskQueue::HoldsText(text)) {
        if (Queue_.Add(text)) {
            // Kept in memory whatever happens below, and saved by a later command.
            Pending_.push_back({false, std::string(text)});
            outcome.ViewChanged = true;
        } else {
            outcome.QueueFull = true;
        }
    }
    if (readable) {
        outcome.Result = SaveList();
    }
    return outcome;
}

CommandOutcome QueueSession::DelAt(int position, std::string_view shown) {
    CommandOutcome outcome;
    if (shown.empty()) {
        return outcome;
    }
    const FolderLock lock(Folder_);
    if (outcome.Result = LockedRefresh(lock, outcome); !outcome.Result) {
        return outcome;
    }
    // The slot at position in ring order from the current one; -1 when the list is shorter.
    int slot = Queue_.Current();
    if (position > 0) {
        slot = -1;
        for (int seen = 0, i = 0; i < MAX_TASKS && slot < 0; ++i) {
            const int n = (Queue_.Current() + i) % MAX_TASKS;
            if (!Queue_.SlotText(n).empty() && seen++ == position) {
                slot = n;
            }
        }
    }
    // Act on what the user saw: a reload may have changed the task.
    if (slot < 0 || Queue_.SlotText(slot) != shown) {
        outcome.Stale = true;
        outcome.ViewChanged = true;
        return SaveIfPending(outcome);
    }
    outcome.Result = Finish(slot, shown);
    outcome.ViewChanged = outcome.ViewChanged || outcome.Result || !Unapplied_.empty();
    return outcome;
}

// A finish is its log line: before it, every write that could be refused is tried (the new list
// staged, the record written), and a refusal then leaves no trace; after it, the record lets the
// next command under the lock put the list in place if this process cannot.
FileResult QueueSession::Finish(int slot, std::string_view shown) {
    const std::time_t now = Clock_();
    TaskQueue next = Queue_;
    next.RemoveAt(slot);
    TaskListStage stage;
    if (FileResult staged = StageTaskList(next, Folder_, &ListState_, stage); !staged) {
        return Note(staged, TASK_LIST_FILE);
    }
    // The record's list is data.txt as it is without the task, none of this session's unsaved
    // changes in it: whoever settles the record must not save them for it.
    FinishRecord record;
    const std::string line = CompletionLine(shown, now);
    record.LineSize = line.size();
    if (const auto log = IdentifyFolderFile(Folder_, COMPLETION_LOG_FILE)) {
        record.LogSize = log->Size;
    }
    const FileRead read = ReadFolderFile(Folder_, TASK_LIST_FILE);
    TaskQueue disk;
    TaskListState diskState;
    FileResult result = FillTaskList(disk, read, &diskState);
    if (result) {
        // The same slot, unless unsaved changes moved it; none when the task was never saved.
        int at = slot;
        if (disk.SlotText(at) != shown) {
            at = 0;
            while (at < MAX_TASKS && disk.SlotText(at) != shown) {
                ++at;
            }
        }
        disk.RemoveAt(at);
        record.ListExisted = diskState.Existed;
        record.ListFingerprint = diskState.Fingerprint;
        record.List = FormatTaskList(disk, diskState);
        result = Note(WriteFinishRecord(Folder_, record), FINISH_RECORD_FILE);
    } else {
        Note(result, TASK_LIST_FILE);
    }
    if (result) {
        result = LogCompletion(Folder_, shown, now);
        if (!result) {
            Note(result, COMPLETION_LOG_FILE);
            RemoveFolderFile(Folder_, FINISH_RECORD_FILE);
        }
    }
    if (!result) {
        DiscardFolderFile(Folder_, stage.File);
        return result;
    }
    Clear(COMPLETION_LOG_FILE, {FileAction::Append});
    // Finished: gone from the queue whatever follows.
    Queue_ = next;
    if (FileResult committed = CommitTaskList(Folder_, stage, &ListState_); !committed) {
        Unapplied_.emplace_back(shown);
        return Note(committed, TASK_LIST_FILE);
    }
    Pending_.erase(std::remove_if(Pending_.begin(), Pending_.end(),
                                  [](const PendingOp& op) { return op.Placed; }),
                   Pending_.end());
    Clear(TASK_LIST_FILE, {FileAction::Write, FileAction::Read, FileAction::Lock});
    return Note(RemoveFolderFile(Folder_, FINISH_RECORD_FILE), FINISH_RECORD_FILE);
}

CommandOutcome QueueSession::MoveCurrentToEnd() {
    CommandOutcome outcome;
    const FolderLock lock(Folder_);
    if (outcome.Result = LockedRefresh(lock, outcome); !outcome.Result) {
        return outcome;
    }
    Queue_.ComputeView(); // the current task is the first used slot from Current on
    const std::string moved = CurrentText();
    if (moved.empty()) {
        return outcome;
    }
    Queue_.RemoveAt(Queue_.Current());
    int last = MAX_TASKS - 1;
    while (last >= 0 && Queue_.SlotText(last).empty()) {
        --last;
    }
    // RemoveAt freed slot 127 at least, so there is room after the last used slot.
    Queue_.SetSlotText(last + 1, moved);
    Pending_.push_back({true, moved});
    Pending_.push_back({false, moved});
    outcome.ViewChanged = true;
    outcome.Result = SaveList();
    return outcome;
}

CommandOutcome QueueSession::SaveIfPending(CommandOutcome outcome) {
    if (HasChanges()) {
        const FileResult saved = SaveList();
        if (outcome.Result) {
            outcome.Result = saved;
        }
    }
    return outcome;
}

CommandOutcome QueueSession::Skip() {
    Queue_.Skip();
    CommandOutcome outcome = HasUnsaved() ? Sync() : CommandOutcome{};
    outcome.ViewChanged = true;
    return outcome;
}

CommandOutcome QueueSession::Select(std::string_view text) {
    Queue_.SelectByText(text);
    CommandOutcome outcome = HasUnsaved() ? Sync() : CommandOutcome{};
    outcome.ViewChanged = true;
    return outcome;
}

CommandOutcome QueueSession::Sync() {
    CommandOutcome outcome;
    const FolderLock lock(Folder_);
    if (outcome.Result = LockedRefresh(lock, outcome); !outcome.Result) {
        return outcome;
    }
    return SaveIfPending(outcome);
}

bool QueueSession::NeedsSync() const {
    // An add waiting for a slot needs no sync: only a change of the list can give it one.
    if (HasChanges() || !Failures_.empty()) {
        return true;
    }
    if (HasConflictCopies(Folder_)) {
        return true;
    }
    // A finish another instance left half done: the list shown may still hold its task.
    if (IdentifyFolderFile(Folder_, FINISH_RECORD_FILE)) {
        return true;
    }
    const std::optional<FileIdentity> now = IdentifyFolderFile(Folder_, TASK_LIST_FILE);
    if (!now) {
        return ListState_.Existed || Folder_.Gone();
    }
    return !ListState_.Existed || *now != ListState_.Identity;
}

FileResult QueueSession::SaveSettings(const Settings& settings, int left, int top) {
    const FolderLock lock(Folder_);
    if (FileResult locked = Locked(lock, SETTINGS_FILE); !locked) {
        return locked;
    }
    const FileResult result = murvel::SaveSettings(settings, Folder_, left, top);
    if (result) {
        Clear(SETTINGS_FILE, {FileAction::Write, FileAction::Read, FileAction::Lock});
        // This machine's corner is written: another machine's copy of the file has had its day.
        Failures_.erase(std::remove_if(Failures_.begin(), Failures_.end(),
                                       [](const FileError& e) {
                                           return IsConflictCopyOf(e.File, SETTINGS_FILE);
                                       }),
                        Failures_.end());
        for (const FileError& error : RemoveSettingsCopies(Folder_).Failures) {
            Note(error, error.File);
        }
    }
    return Note(result, SETTINGS_FILE);
}

std::vector<std::string> QueueSession::PendingTexts(bool removed) const {
    std::vector<std::string> texts;
    for (const PendingOp& op : Pending_) {
        if (op.Remove == removed) {
            texts.push_back(op.Text);
        }
    }
    return texts;
}

} // namespace murvel
