#include "app/CommandLine.h"
#include "app/WindowHandover.h"
#include "text/UiText.h"

#include <clocale>
#include <iostream>
#include <sstream>
#include <unistd.h>

// The command line: no toolkit, so that a command starts at once; with no command it hands
// the process over to the window program.
int main(int argc, char** argv) {
    // Task texts are bytes as the system encodes them; the cut backs off to whole UTF-8
    // characters whatever the locale.
    std::setlocale(LC_ALL, "");
    murvel::ChooseLanguage(murvel::SystemLanguage());
    std::ostringstream errors;
    murvel::WindowRequest window;
    std::optional<int> status =
        murvel::RunCommandLine(argc, argv, std::cin, std::cout, errors, &window);
    if (!status) {
        status = murvel::HandOverToWindow(argv[0], window.Folder, MURVEL_WINDOW_FROM_BIN, errors);
    }
    std::cerr << errors.str() << std::flush;
    // A window that cannot start says why in a box when nobody reads the terminal (a start
    // from the desktop menu).
    if (window.Wanted && *status != 0 && !::isatty(STDERR_FILENO)) {
        murvel::ShowFailureInWindow(argv[0], errors.str(), MURVEL_WINDOW_FROM_BIN, std::cerr);
    }
    return *status;
}
