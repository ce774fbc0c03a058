// A second instance for the lock tests: opens the folder named on its first input line, then
// answers each further line:
//   try              "free" when the lock could be had at once (and lets it go), else "busy"
//   take MS          "waiting", then "held" once the lock is had within MS milliseconds
//   release          lets one take go: "released"
//   append FILE TEXT appends TEXT and a line end to FILE in the folder: "appended"
//   count N          N times under the lock: reads count.txt, writes it plus one: "counted"
// A failure answers "busy" for a lock still held elsewhere, else "error" and the reason.
#include "files/FileAccess.h"
#include "files/WorkFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using murvel::FileResult;
using murvel::WorkFolder;

// Long enough never to run out on a loaded machine: what the tests wait for is the lock.
constexpr std::chrono::milliseconds PATIENT{60000};

std::string Answer(const FileResult& result, const char* success) {
    if (result) {
        return success;
    }
    if (result.Error().Fault == murvel::FileFault::LockBusy) {
        return "busy";
    }
    return "error " + result.Error().Reason;
}

// Each step under a lock of its own, so that the other instances' steps come in between.
FileResult Count(const WorkFolder& folder, long times) {
    for (long i = 0; i < times; ++i) {
        if (const FileResult locked = folder.Lock(PATIENT); !locked) {
            return locked;
        }
        const murvel::FileRead read = murvel::ReadFolderFile(folder, "count.txt");
        FileResult written = read.Result;
        if (written) {
            const long value = read.Missing ? 0 : std::strtol(read.Bytes.c_str(), nullptr, 10);
            written =
                murvel::ReplaceFolderFile(folder, "count.txt", std::to_string(value + 1) + "\r\n");
        }
        folder.Unlock();
        if (!written) {
            return written;
        }
    }
    return {};
}

} // namespace

int main() {
    std::string line;
    if (!std::getline(std::cin, line)) {
        return 2;
    }
    const WorkFolder folder(std::filesystem::u8path(line));
    std::cout << Answer(folder.OpenResult(), "open") << std::endl;
    while (std::getline(std::cin, line)) {
        if (line == "try") {
            const FileResult result = folder.Lock(std::chrono::milliseconds(0));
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
        } else if (line.rfind("append ", 0) == 0 && line.find(' ', 7) != std::string::npos) {
            const std::size_t space = line.find(' ', 7);
            const std::string name = line.substr(7, space - 7);
            const std::string text = line.substr(space + 1) + "\r\n";
            std::cout << Answer(murvel::AppendFolderFile(folder, name, text), "appended")
                      << std::endl;
        } else if (line.rfind("count ", 0) == 0) {
            std::cout << Answer(Count(folder, std::stol(line.substr(6))), "counted") << std::endl;
        } else {
            std::cout << "unknown " << line << std::endl;
        }
    }
    return 0;
}
