#include "app/CommandLine.h"
#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"
#include "res/Resources.h"
#include "text/UiText.h"

#include <clocale>
#include <iostream>

int main(int argc, char** argv) {
    // Task texts are bytes as the system encodes them; the cut of a text backs off to whole
    // UTF-8 characters (whatever the locale) and the locale decides how Qt shows the bytes.
    std::setlocale(LC_ALL, "");
    murvel::ChooseLanguage(murvel::SystemLanguage());
    // A command works on the files and ends before any toolkit is loaded.
    if (const auto status = murvel::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr))
        return *status;
    murvel::PreparePlatform();
    murvel::QueueApp app(argc, argv);
    murvel::InitResources();
    return app.InitInstance();
}
