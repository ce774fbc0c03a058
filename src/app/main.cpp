#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"

int main(int argc, char** argv) {
    murvel::PreparePlatform();
    murvel::QueueApp app(argc, argv);
    return app.InitInstance();
}
