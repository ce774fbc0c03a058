#include "win/QueueApp.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    murvel::QueueApp app(instance);
    return app.Run();
}
