#include "win/QueueApp.h"

#include "win/QueueWindow.h"
#include "win/WinText.h"

#include <commctrl.h>

#include <filesystem>
#include <system_error>

namespace murvel {

int QueueApp::Run() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    QueueWindow window(Instance_, folder);
    // The folder is open now; Windows refuses to rename a process's current folder, so the
    // program stands in its own folder and the user stays free to rename or move the data.
    SetCurrentDirectoryW(ProgramFolder().c_str());
    if (!window.Create()) {
        return 1;
    }
    return window.Run();
}

} // namespace murvel
