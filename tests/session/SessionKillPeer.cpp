// An instance for the kill tests: opens the folder named on its first input line, starts a
// session there and then adds a task and finishes the current one, over and over, telling
// "added" and "done" after each command that succeeded, until it is killed. A failure tells
// "error" and the reason and ends it.
#include "files/FailureText.h"
#include "session/QueueSession.h"

#include <filesystem>
#include <iostream>
#include <string>

int main() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        return 2;
    }
    murvel::QueueSession session(std::filesystem::u8path(line));
    const auto fail = [](const murvel::FileResult& result) {
        std::cout << "error " << murvel::FailureText(result.Error()) << std::endl;
        return 1;
    };
    if (const murvel::FileResult started = session.Start(); !started) {
        return fail(started);
    }
    std::cout << "started" << std::endl;
    for (long n = 0;; ++n) {
        if (const murvel::CommandOutcome added = session.Add("kill task " + std::to_string(n));
            !added.Result) {
            return fail(added.Result);
        }
        std::cout << "added" << std::endl;
        const std::string shown = session.ComputeView().CurrentText;
        if (const murvel::CommandOutcome done = session.Del(shown); !done.Result) {
            return fail(done.Result);
        }
        std::cout << "done" << std::endl;
    }
}
