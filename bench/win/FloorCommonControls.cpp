// The floor with murvel.exe's common controls 6 (the manifest in its resource script), loaded
// and initialised as murvel.exe does before its window: what that look costs at start-up.
#include "FloorDialog.h"

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    return murvel_floor::RunFloor(instance);
}
