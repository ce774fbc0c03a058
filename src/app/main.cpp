#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"
#include "res/Resources.h"

int main(int argc, char** argv) {
    murvel::PreparePlatform();
    murvel::QueueApp app(argc, argv);
    murvel::InitResources();
    return app.InitInstance();
}
