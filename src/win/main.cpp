#include "text/UiText.h"
#include "win/QueueApp.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    murvel::ChooseLanguage(murvel::SystemLanguage());
    murvel::QueueApp app(instance);
    return app.Run();
}
