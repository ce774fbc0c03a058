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

/** The notice when a file cannot be opened: its name, then the reason. */
inline std::string OpenFailureText(std::string_view target, std::string_view reason) {
    return Filled(OPEN_FAILED, {target, reason});
}

} // namespace murvel
