#include "app/CommandLine.h"
#include "text/UiText.h"
#include "win/ConsoleStreams.h"
#include "win/QueueApp.h"
#include "win/WinText.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    murvel::ChooseLanguage(murvel::SystemLanguage());
    // A command runs on the files and ends, writing to the caller's console or pipes; without
    // one the window starts, on the folder the options name.
    if (__argc > 1) {
        murvel::ConsoleStreams console;
        console.ConnectCStandardError();
        std::ostringstream errors;
        murvel::WindowRequest window;
        std::optional<int> status =
            murvel::RunCommandLine(__argc, __argv, console.In(), console.Out(), errors, &window);
        if (!status && !window.Folder.empty() && !SetCurrentDirectoryW(window.Folder.c_str())) {
            const int error = static_cast<int>(GetLastError());
            errors << "murvel: " << murvel::AnsiFromWide(window.Folder.wstring()) << ": "
                   << std::system_category().message(error) << "\n";
            status = murvel::EXIT_FAILED;
        }
        if (status) {
            console.ForwardCStandardError();
            const std::string text = errors.str();
            console.Err() << text << std::flush;
            // Started from Explorer or a shortcut there is no console to read it in.
            if (!text.empty() && !console.Err()) {
                MessageBoxW(nullptr, murvel::WideFromAnsi(text).c_str(), L"Murvel",
                            MB_OK | MB_ICONERROR);
            }
            return *status;
        }
    }
    murvel::QueueApp app(instance);
    return app.Run();
}
