#pragma once

#include <string>
#include <string_view>

namespace murvel {

/// The queue window's own words and marks, the same on every front end (texts UTF-8).

/// Add found every slot in use.
inline constexpr std::string_view QUEUE_FULL_NOTICE = "最大数登録されています。";
/// The two answers of the question at exit with changes unsaved.
inline constexpr std::string_view END_ANYWAY = "終了する";
inline constexpr std::string_view STAY = "戻る";
/// Why a file could not be opened where the system says nothing more.
inline constexpr std::string_view NO_DEFAULT_HANDLER = "既定のアプリケーションが見つかりません。";

/// The failure sign's red.
inline constexpr int FAILURE_RED_R = 220;
inline constexpr int FAILURE_RED_G = 0;
inline constexpr int FAILURE_RED_B = 0;

/// An editor's save arrives as several changes of the folder: they are taken as one once the
/// folder has been quiet this long.
inline constexpr int OUTSIDE_EDIT_WAIT_MS = 150;

/// A retry of a save that failed waits at least this long after the one before, whatever
/// changes the folder sees meanwhile.
inline constexpr int RETRY_SPACING_MS = 1000;

/** The tray tip's line with the number of tasks. */
inline std::string TrayCountText(int count) {
    return "タスク " + std::to_string(count) + " 件";
}

/// How standard error names a change that was lost when the system ended the run.
inline constexpr std::string_view LOST_ADD = "murvel: 保存できなかったタスク: ";
inline constexpr std::string_view LOST_FINISH = "murvel: 一覧から消せなかった完了タスク: ";

/** The notice when a file cannot be opened: its name, then the reason. */
inline std::string OpenFailureText(std::string_view target, std::string_view reason) {
    std::string text = "「";
    text += target;
    text += "」を開けませんでした。";
    text += reason;
    return text;
}

} // namespace murvel
