#include "PeerProcess.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace murvel::test {

PeerProcess::PeerProcess(const std::filesystem::path& program) {
    // A peer that ended must fail the test's assertions, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) {
        return;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(input[1]);
        ::close(output[0]);
        return;
    }
    Process_ = pid;
    Input_ = input[1];
    Output_ = output[0];
}

PeerProcess::~PeerProcess() {
    Close();
}

std::filesystem::path PeerProcess::BesideThisProgram(std::string_view name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / name;
}

void PeerProcess::Send(std::string_view line) {
    if (Input_ == -1) {
        return;
    }
    const std::string bytes = std::string(line) + "\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(static_cast<int>(Input_), bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string PeerProcess::Read() {
    std::string line;
    char c = 0;
    while (Output_ != -1 && ::read(static_cast<int>(Output_), &c, 1) == 1 && c != '\n') {
        line += c;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

void PeerProcess::Kill() {
    if (Process_ != -1) {
        ::kill(static_cast<pid_t>(Process_), SIGKILL);
    }
    Close();
}

void PeerProcess::Close() {
    if (Input_ != -1) {
        ::close(static_cast<int>(Input_));
        Input_ = -1;
    }
    if (Process_ != -1) {
        int status = 0;
        ::waitpid(static_cast<pid_t>(Process_), &status, 0);
        Process_ = -1;
    }
    if (Output_ != -1) {
        ::close(static_cast<int>(Output_));
        Output_ = -1;
    }
}

} // namespace murvel::test
