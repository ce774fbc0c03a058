#include "app/CommandLine.h"
#include "win/ConsoleStreams.h"
#include "win/QueueApp.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A command runs on the files and ends, writing to the caller's console or pipes; without
    // one the window starts, on the folder the options name.
    if (__argc > 1) {
        murvel::ConsoleStreams console;
        std::filesystem::path folder;
        if (const auto status = murvel::RunCommandLine(__argc, __argv, console.In(), console.Out(),
                                                       console.Err(), &folder)) {
            return *status;
        }
        if (!folder.empty() && !SetCurrentDirectoryW(folder.c_str())) {
            const int error = static_cast<int>(GetLastError());
            console.Err() << "murvel: " << folder.string() << ": "
                          << std::system_category().message(error) << "\n";
            return murvel::EXIT_FAILED;
        }
    }
    murvel::QueueApp app(instance);
    return app.Run();
}
