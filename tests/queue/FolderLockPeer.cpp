// A second instance for the lock tests: opens the folder named on its first input line, then
// takes, tries and releases the folder's lock as each further line asks, and answers each.
#include "queue/WorkFolder.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

std::string Answer(const murvel::FileResult& result, const char* success) {
    if (result) {
        return success;
    }
    if (result.Error().Fault == murvel::FileFault::LockBusy) {
        return "busy";
    }
    return "error " + result.Error().Reason;
}

} // namespace

int main() {
    using murvel::WorkFolder;
    std::string line;
    if (!std::getline(std::cin, line)) {
        return 2;
    }
    const WorkFolder folder(std::filesystem::u8path(line));
    std::cout << Answer(folder.OpenResult(), "open") << std::endl;
    while (std::getline(std::cin, line)) {
        if (line == "try") {
            const murvel::FileResult result = folder.Lock(std::chrono::milliseconds(0));
            if (result) {
                folder.Unlock();
            }
            std::cout << Answer(result, "free") << std::endl;
        } else if (line.rfind("take ", 0) == 0) {
            std::cout << "waiting" << std::endl;
            const std::chrono::milliseconds wait(std::stol(line.substr(5)));
            std::cout << Answer(folder.Lock(wait), "held") << std::endl;
        } else if (line == "release") {
            folder.Unlock();
            std::cout << "released" << std::endl;
        } else {
            std::cout << "unknown " << line << std::endl;
        }
    }
    return 0;
}
