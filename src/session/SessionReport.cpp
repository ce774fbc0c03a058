#include "session/SessionReport.h"

#include "files/FailureText.h"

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
        lines.push_back("保存されていないタスクが " + std::to_string(adds) + " 件あります");
    }
    if (const auto finishes = session.UnsavedFinishes().size(); finishes > 0) {
        lines.push_back("完了したタスク " + std::to_string(finishes) +
                        " 件がまだ一覧に残っています");
    }
    return lines;
}

std::string UnsavedWarning(const QueueSession& session,
                           const std::function<std::string(std::string_view)>& toUtf8) {
    std::string text = "タスク一覧を保存できません。いま終了すると次の変更が失われます。";
    for (const std::string& task : session.UnsavedTasks()) {
        text += "\n追加: " + toUtf8(task);
    }
    for (const std::string& task : session.UnsavedFinishes()) {
        text += "\n完了 (一覧に残ります): " + toUtf8(task);
    }
    if (!session.Failures().empty()) {
        text += "\n\n" + FailureText(session.Failures().back());
    }
    return text;
}

} // namespace murvel
