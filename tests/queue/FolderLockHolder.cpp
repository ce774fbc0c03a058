// A second instance for the folder lock tests, driven through its standard input and output.
//   FolderLockHolder FOLDER hold     takes the lock, says "held", and on a line "release"
//                                    appends "holder" to order.txt, unlocks and says "released"
//   FolderLockHolder FOLDER count N  N times under the lock: reads count.txt, writes it plus one
#include "queue/FileAccess.h"
#include "queue/WorkFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr std::chrono::milliseconds PATIENT{60000};

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

int Hold(const murvel::WorkFolder& folder) {
    const murvel::FileResult locked = folder.Lock(PATIENT);
    if (!locked) {
        Say("failed " + std::to_string(locked.Error().Code));
        return 1;
    }
    Say("held");
    for (std::string line; std::getline(std::cin, line);) {
        if (line.rfind("release", 0) == 0) {
            const bool logged =
                static_cast<bool>(murvel::AppendFolderFile(folder, "order.txt", "holder\r\n"));
            folder.Unlock();
            Say(logged ? "released" : "append failed");
        }
    }
    return 0;
}

int Count(const murvel::WorkFolder& folder, int times) {
    for (int i = 0; i < times; ++i) {
        if (!folder.Lock(PATIENT)) {
            return 2;
        }
        const murvel::FileRead read = murvel::ReadFolderFile(folder, "count.txt");
        const long value = read.Missing ? 0 : std::strtol(read.Bytes.c_str(), nullptr, 10);
        const bool ok = read.Result && murvel::ReplaceFolderFile(
                                           folder, "count.txt", std::to_string(value + 1) + "\r\n");
        folder.Unlock();
        if (!ok) {
            return 3;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: FolderLockHolder FOLDER hold | count N\n");
        return 64;
    }
    const murvel::WorkFolder folder(argv[1]);
    if (!folder.OpenResult()) {
        Say("failed " + std::to_string(folder.OpenResult().Error().Code));
        return 1;
    }
    const std::string mode = argv[2];
    if (mode == "hold") {
        return Hold(folder);
    }
    if (mode == "count" && argc > 3) {
        return Count(folder, std::atoi(argv[3]));
    }
    return 64;
}
