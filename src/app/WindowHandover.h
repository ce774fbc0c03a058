#pragma once

#include <filesystem>
#include <ostream>

namespace murvel {

/**
 * Starts the window program in this process on folder (empty: the working directory): it is
 * found beside this executable, else at windowFromBin relative to it (the installed layout).
 * Returns only on a failure, with the reason on err and the exit status.
 */
int HandOverToWindow(char** argv, const std::filesystem::path& folder,
                     const std::filesystem::path& windowFromBin, std::ostream& err);

} // namespace murvel
