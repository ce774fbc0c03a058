#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/// The new-task box's text after an insertion was made to fit, and where its cursor goes.
struct NewTaskFit {
    std::string Text;
    std::size_t Cursor = 0; ///< a byte offset into Text
};

/**
 * Fits the new-task box's text (bytes in the system's encoding) into limit bytes after an
 * insertion that ends at cursor (a byte offset). The text after the cursor was there before and
 * stays; the text before it is cut at a whole character to the room the tail leaves, so what is
 * lost is the end of what was inserted. A text within the limit comes back as it is. Nothing when
 * the text after the cursor alone is over the limit: the caller refuses the change.
 */
std::optional<NewTaskFit> FitNewTask(std::string_view text, std::size_t cursor, std::size_t limit);

} // namespace murvel
