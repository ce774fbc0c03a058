#include "session/QueueSession.h"

#include "files/FailureText.h"
#include "files/FolderLock.h"
#include "queue/CompletionLog.h"
#include "queue/LeftoverTidy.h"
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
    return Refresh(outcome);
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
    const FileResult result = LoadTaskList(Queue_, Folder_, &ListState_);
    if (result) {
        Clear(TASK_LIST_FILE, {FileAction::Read});
    }
    return Note(result, TASK_LIST_FILE);
}

// Under the lock: takes in what another program saved, and applies what is still unsaved here.
FileResult QueueSession::Refresh(CommandOutcome& outcome) {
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
    if (outcome.Result = Locked(lock, TASK_LIST_FILE); outcome.Result) {
        outcome.Result = Refresh(outcome);
        readable = static_cast<bool>(outcome.Result);
    }
    if (!text.empty()) {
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

CommandOutcome QueueSession::Del(std::string_view shown) {
    CommandOutcome outcome;
    if (shown.empty()) {
        return outcome;
    }
    const FolderLock lock(Folder_);
    if (outcome.Result = LockedRefresh(lock, outcome); !outcome.Result) {
        return outcome;
    }
    // Act on what the user saw: a reload may have changed the current task.
    if (Queue_.SlotText(Queue_.Current()) != shown) {
        outcome.Stale = true;
        outcome.ViewChanged = true;
        return SaveIfPending(outcome);
    }
    // The log line first: a task is finished only once its line is on the disk.
    if (outcome.Result = LogCompletion(Folder_, shown, Clock_()); !outcome.Result) {
        Note(outcome.Result, COMPLETION_LOG_FILE);
        return SaveIfPending(outcome);
    }
    Clear(COMPLETION_LOG_FILE, {FileAction::Append});
    const std::string finished(shown);
    Queue_.RemoveAt(Queue_.Current());
    Pending_.push_back({true, finished});
    outcome.ViewChanged = true;
    outcome.Result = SaveList();
    return outcome;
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
