// The floor itself: the bare dialog of FloorDialog.rc, no common controls.
#include "FloorDialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return murvel_floor::RunFloor(instance);
}
