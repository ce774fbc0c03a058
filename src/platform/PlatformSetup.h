#pragma once

namespace murvel {

/**
 * Chooses the window platform before the application starts: on a Wayland session the program
 * runs through XWayland, since native Wayland lets no client place its window, keep it above
 * others or set its opacity. A platform the user chose with QT_QPA_PLATFORM is kept.
 */
void PreparePlatform();

} // namespace murvel
