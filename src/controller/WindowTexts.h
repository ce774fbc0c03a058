#pragma once

#include <string>
#include <string_view>

#include "text/UiTexts.h"

namespace murvel {

/// The queue window's own marks, the same on every front end; its words stand in
/// text/UiTexts.h, in both languages.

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

/** The notice when a file cannot be opened: its name, then the reason. */
inline std::string OpenFailureText(std::string_view target, std::string_view reason) {
    return Filled(OPEN_FAILED, {target, reason});
}

/** The about box's version line, over the picture. */
inline std::string AboutVersionText(std::string_view version) {
    std::string text = "Version ";
    text += version;
    return text;
}

} // namespace murvel
