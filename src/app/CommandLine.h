#pragma once

#include <istream>
#include <optional>
#include <ostream>

namespace murvel {

/// Exit statuses of a command.
enum ExitStatus : int { EXIT_DONE = 0, EXIT_REFUSED = 1, EXIT_FAILED = 2 };

/**
 * Runs a command given on the command line (add, list, done, next, --help, --version) on the
 * files of the current folder or of --dir, without a window, under the same lock as the window.
 * Nothing when there is no command: the window is to start. Otherwise the exit status: 0 done,
 * 1 refused (a full queue, nothing to finish), 2 a usage error or a failed read or write, with
 * the reason on err.
 */
std::optional<int> RunCommandLine(int argc, const char* const* argv, std::istream& in,
                                  std::ostream& out, std::ostream& err);

} // namespace murvel
