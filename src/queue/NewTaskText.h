#pragma once

#include <string>
#include <string_view>

namespace murvel {

/// Bytes the new-task box holds.
constexpr std::size_t NEW_TASK_BOX_LIMIT = 512;
/// Bytes Add takes of what the user typed: the box's limit less one, for the zero.
constexpr std::size_t NEW_TASK_TAKES = NEW_TASK_BOX_LIMIT - 1;

/**
 * The task text Add stores for what the user gave: line breaks and Ctrl-Z (which would split
 * the task list file or end it there) become blanks, and the text is cut to NEW_TASK_TAKES
 * bytes of whole characters.
 */
std::string NewTaskText(std::string_view given);

} // namespace murvel
