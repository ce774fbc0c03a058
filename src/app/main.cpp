#include "app/CommandLine.h"
#include "app/WindowHandover.h"

#include <clocale>
#include <iostream>

// The command line: no toolkit, so that a command starts at once; with no command it hands
// the process over to the window program.
int main(int argc, char** argv) {
    // Task texts are bytes as the system encodes them; the cut backs off to whole UTF-8
    // characters whatever the locale.
    std::setlocale(LC_ALL, "");
    std::filesystem::path folder;
    if (const auto status =
            murvel::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr, &folder)) {
        return *status;
    }
    char* windowArgv[] = {argv[0], nullptr};
    return murvel::HandOverToWindow(windowArgv, folder, MURVEL_WINDOW_FROM_BIN, std::cerr);
}
