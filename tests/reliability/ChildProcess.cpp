#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murvel {

namespace {

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) {
            return;
        }
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body, unsigned seconds,
                       std::optional<uid_t> user) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(pipe[0]);
        if (user && (::setgroups(0, nullptr) != 0 || ::setresgid(*user, *user, *user) != 0 ||
                     ::setresuid(*user, *user, *user) != 0)) {
            WriteAll(pipe[1], std::string("cannot drop privileges: ") + std::strerror(errno));
            ::_exit(1);
        }
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
        WriteAll(pipe[1], body());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return said + (signal == SIGALRM
                           ? "child blocked and was stopped after " + std::to_string(seconds) + " s"
                           : "child killed by signal " + std::to_string(signal));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return said + "child exited with " + std::to_string(WEXITSTATUS(status));
    }
    return said;
}

bool IsRoot() {
    return ::geteuid() == 0;
}

} // namespace murvel
