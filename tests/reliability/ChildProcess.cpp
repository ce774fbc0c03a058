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

std::string ReadAll(int fd) {
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return said;
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
}

// What the end of a child adds to what it said.
std::string Ending(pid_t child, unsigned seconds) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return signal == SIGALRM
                   ? "child blocked and was stopped after " + std::to_string(seconds) + " s"
                   : "child killed by signal " + std::to_string(signal);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child exited with " + std::to_string(WEXITSTATUS(status));
    }
    return "";
}

} // namespace

std::vector<std::string> RunTogether(const std::vector<std::function<std::string()>>& bodies,
                                     unsigned seconds) {
    int start[2];
    if (::pipe(start) != 0) {
        return std::vector<std::string>(bodies.size(), "pipe failed");
    }
    std::vector<std::string> results(bodies.size());
    std::vector<pid_t> children(bodies.size(), -1);
    std::vector<int> outputs(bodies.size(), -1);
    std::fflush(nullptr);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            results[i] = "pipe failed";
            continue;
        }
        children[i] = ::fork();
        if (children[i] == 0) {
            ::close(pipe[0]);
            ::close(start[1]);
            ::signal(SIGALRM, SIG_DFL);
            ::alarm(seconds);
            // Released when the parent closes its end: every child is running by then.
            char ignored;
            while (::read(start[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            WriteAll(pipe[1], bodies[i]());
            ::_exit(0);
        }
        ::close(pipe[1]);
        outputs[i] = pipe[0];
        if (children[i] < 0) {
            results[i] = "fork failed";
            ::close(pipe[0]);
            outputs[i] = -1;
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (outputs[i] >= 0) {
            results[i] = ReadAll(outputs[i]);
            ::close(outputs[i]);
            results[i] += Ending(children[i], seconds);
        }
    }
    return results;
}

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
    const std::string said = ReadAll(pipe[0]);
    ::close(pipe[0]);
    return said + Ending(child, seconds);
}

bool IsRoot() {
    return ::geteuid() == 0;
}

} // namespace murvel
