#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace murvel {

/// The tool tips that show task texts (UTF-8, plain text: a front end never reads markup in
/// them): the current task whole, and the tray icon's current task and count.
struct QueueTips {
    std::string Current; ///< empty when no task is current
    std::string Tray;
    bool operator==(const QueueTips& other) const {
        return Current == other.Current && Tray == other.Tray;
    }
};

/**
 * The tips for the current task's whole text (UTF-8) and the number of tasks. A tray whose tip
 * holds at most trayLimit UTF-16 units (0: no limit) gets the task cut on a whole character
 * with "...", the count always whole.
 */
QueueTips TipsFor(std::string_view current, int count, std::size_t trayLimit = 0);

/** Whether a name in the folder is one of the program's own temporary files of a save. */
bool IsOwnTemporaryName(std::string_view name);

} // namespace murvel
