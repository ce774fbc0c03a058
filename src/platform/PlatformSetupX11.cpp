#include "platform/PlatformSetup.h"

#include <QByteArray>
#include <QtGlobal>

namespace murvel {

void PreparePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArray("xcb"));
}

} // namespace murvel
