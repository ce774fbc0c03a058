#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace murvel {

/**
 * The standard input, output and error of a command of murvel.exe, a program without a console
 * of its own: the handles it was given (a pipe, a file) or, when it has none, the console of
 * the process that started it, attached on the first use. Text goes out as the ANSI code page's
 * bytes to a pipe or file and as the same characters to a console. A failed write sets the
 * stream's badbit.
 */
class ConsoleStreams final {
public:
    ConsoleStreams();
    /** Flushes the output and leaves the parent's console, if attached. */
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

    /**
     * Keeps what the C library's stderr gets (the session's failure lines) for Err() unless the
     * error output is redirected to a pipe or file.
     */
    void ConnectCStandardError();
    /** Writes what stderr got since ConnectCStandardError to Err(), as the console shows it. */
    void ForwardCStandardError();

    std::istream& In() { return In_; }
    std::ostream& Out() { return Out_; }
    std::ostream& Err() { return Err_; }

private:
    std::wstring ErrorFile_;
    std::unique_ptr<std::streambuf> InBuffer_;
    std::unique_ptr<std::streambuf> OutBuffer_;
    std::unique_ptr<std::streambuf> ErrBuffer_;
    std::istream In_;
    std::ostream Out_;
    std::ostream Err_;
};

} // namespace murvel
