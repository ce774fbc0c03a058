#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"
#include "res/Resources.h"

#include <clocale>

// The queue window, started by murvel when no command is given, in the folder it chose.
int main(int argc, char** argv) {
    // Task texts are bytes as the system encodes them; the locale decides how Qt shows them.
    std::setlocale(LC_ALL, "");
    murvel::PreparePlatform();
    murvel::QueueApp app(argc, argv);
    murvel::InitResources();
    return app.InitInstance();
}
