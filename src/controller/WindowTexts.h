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

/** The notice when a file cannot be opened: its name, then the reason. */
inline std::string OpenFailureText(std::string_view target, std::string_view reason) {
    std::string text = "「";
    text += target;
    text += "」を開けませんでした。";
    text += reason;
    return text;
}

/** The about box's version line, over the picture. */
inline std::string AboutVersionText(std::string_view version) {
    std::string text = "Version ";
    text += version;
    return text;
}

} // namespace murvel
