#pragma once

#include "app/UserFolder.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>

namespace murvel {

/// Exit statuses of a command.
enum ExitStatus : int { EXIT_DONE = 0, EXIT_REFUSED = 1, EXIT_FAILED = 2 };

/// What the command line asks of the window.
struct WindowRequest {
    bool Wanted = false;          ///< no command was given: the window is to start
    std::filesystem::path Folder; ///< its folder; empty: the working directory
};

/**
 * Runs a command given on the command line (add, list, done, next, help, --help, --version) on
 * the files of the working directory, of --dir or of the user folder, without a window, under
 * the same lock as the window. Options are read as GNU programs read them: anywhere before
 * "--", long ones as --name=VALUE or --name VALUE or an unambiguous start of the name.
 * Nothing when there is no command and the folder is at hand: the window is to start on
 * window->Folder. window->Wanted tells, on a failure too, whether the window was asked for.
 * Otherwise the exit status: 0 done, 1 refused (a full queue, nothing to finish, no such task, a
 * task changed meanwhile), 2 a usage error (one line and a hint on err) or a failed read or write
 * (of the files or of out), with the reason on err.
 */
std::optional<int> RunCommandLine(int argc, const char* const* argv, std::istream& in,
                                  std::ostream& out, std::ostream& err,
                                  WindowRequest* window = nullptr,
                                  const EnvironmentLookup& env = nullptr);

} // namespace murvel
