#include "app/WindowHandover.h"

#include "app/CommandLine.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <unistd.h>

namespace murvel {

namespace {

constexpr const char* WINDOW_PROGRAM = "murvel-window";

std::string Reason(int error) {
    return std::generic_category().message(error);
}

int ExecWindow(char** argv, const std::filesystem::path& windowFromBin, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        err << "murvel: cannot find the window program: " << ec.message() << "\n";
        return EXIT_FAILED;
    }
    const std::filesystem::path candidates[] = {
        self.parent_path() / WINDOW_PROGRAM,
        (self.parent_path() / windowFromBin).lexically_normal(),
    };
    int error = ENOENT;
    for (const std::filesystem::path& window : candidates) {
        ::execv(window.c_str(), argv);
        if (errno != ENOENT) {
            error = errno;
        }
    }
    err << "murvel: cannot start " << candidates[1].string() << ": " << Reason(error) << "\n";
    return EXIT_FAILED;
}

} // namespace

int HandOverToWindow(char* argv0, const std::filesystem::path& folder,
                     const std::filesystem::path& windowFromBin, std::ostream& err) {
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        err << "murvel: " << folder.string() << ": " << Reason(errno) << "\n";
        return EXIT_FAILED;
    }
    // argv[0] stays: the window keeps the name it was started by (its window class).
    char* argv[] = {argv0, nullptr};
    return ExecWindow(argv, windowFromBin, err);
}

int ShowFailureInWindow(char* argv0, const std::string& failure,
                        const std::filesystem::path& windowFromBin, std::ostream& err) {
    std::string text = failure;
    char option[] = "--failure";
    char* argv[] = {argv0, option, text.data(), nullptr};
    return ExecWindow(argv, windowFromBin, err);
}

} // namespace murvel
