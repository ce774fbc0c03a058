#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"
#include "res/Resources.h"

#include <clocale>

int main(int argc, char** argv) {
    // Task texts are bytes in the locale's encoding, and the core cuts them by that encoding.
    std::setlocale(LC_ALL, "");
    murvel::PreparePlatform();
    murvel::QueueApp app(argc, argv);
    murvel::InitResources();
    return app.InitInstance();
}
