#include "session/SessionReport.h"

#include "files/FailureText.h"
#include "text/UiTexts.h"

namespace murvel {

std::vector<std::string> FailureLines(const QueueSession& session) {
    std::vector<std::string> lines;
    for (const FileError& error : session.Failures()) {
        lines.push_back(FailureText(error));
    }
    if (!session.RecoveredFrom().empty()) {
        lines.push_back(RecoveryText(std::string(TASK_LIST_FILE), session.RecoveredFrom()));
    }
    if (const auto adds = session.UnsavedTasks().size(); adds > 0) {
        lines.push_back(Filled(UNSAVED_ADDS, {std::to_string(adds)}));
    }
    if (const auto finishes = session.UnsavedFinishes().size(); finishes > 0) {
        lines.push_back(Filled(UNSAVED_FINISHES, {std::to_string(finishes)}));
    }
    return lines;
}

std::string UnsavedWarning(const QueueSession& session,
                           const std::function<std::string(std::string_view)>& toUtf8) {
    std::string text(UNSAVED_WARNING);
    for (const std::string& task : session.UnsavedTasks()) {
        text += "\n";
        text += UNSAVED_ADDED;
        text += toUtf8(task);
    }
    for (const std::string& task : session.UnsavedFinishes()) {
        text += "\n";
        text += UNSAVED_FINISHED;
        text += toUtf8(task);
    }
    if (!session.Failures().empty()) {
        text += "\n\n" + FailureText(session.Failures().back());
    }
    return text;
}

} // namespace murvel
