#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace murvel {

/**
 * Starts the window program in this process on folder (empty: the working directory): it is
 * found beside this executable, else at windowFromBin relative to it (the installed layout).
 * argv0 is the name the window is started by. Returns only on a failure, with the reason on
 * err and the exit status.
 */
int HandOverToWindow(char* argv0, const std::filesystem::path& folder,
                     const std::filesystem::path& windowFromBin, std::ostream& err);

/**
 * Starts the window program in this process only to show failure in a box and end with status
 * 2: for a start without a terminal (from the desktop menu), where nobody reads standard error.
 * Returns only when the window program cannot be started.
 */
int ShowFailureInWindow(char* argv0, const std::string& failure,
                        const std::filesystem::path& windowFromBin, std::ostream& err);

} // namespace murvel
