#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace murvel::test {

/**
 * Another program run beside the tests, spoken to a line at a time over its standard input and
 * output: a second instance, as another process and not a thread of this one.
 */
class PeerProcess final {
public:
    /** Starts program; when it cannot start, Started() is false and every Ask answers "". */
    explicit PeerProcess(const std::filesystem::path& program);
    /** Closes the peer's input, which ends it, and waits for it. */
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    /** A program built beside the running test program (name without ".exe"). */
    static std::filesystem::path BesideThisProgram(std::string_view name);

    bool Started() const { return Process_ != -1; }
    /** Sends one line to the peer. */
    void Send(std::string_view line);
    /** The peer's next line without its line end; "" once it has ended. */
    std::string Read();
    /** Send, then Read. */
    std::string Ask(std::string_view line) {
        Send(line);
        return Read();
    }
    /** Ends the peer at once, as a crash or the task manager would, and waits for it. */
    void Kill();

private:
    void Close();

    std::intptr_t Process_ = -1; // a pid on POSIX, a process HANDLE on Windows
    std::intptr_t Input_ = -1;   // our end of its standard input
    std::intptr_t Output_ = -1;  // our end of its standard output
};

} // namespace murvel::test
