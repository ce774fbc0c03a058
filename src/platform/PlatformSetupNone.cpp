#include "platform/PlatformSetup.h"

namespace murvel {

// Without X11 and Wayland side by side there is no platform to choose.
void PreparePlatform() {}

} // namespace murvel
