#include "platform/QtPlatform.h"

#include <QWidget>

namespace murvel {

// Without X11 the toolkit's own window flags are all there is.
void QtPlatform::KeepOffTaskbar(QWidget& window) {
    Q_UNUSED(window);
}

bool QtPlatform::StartWindowMove(QWidget& window, const QPoint& pressed) {
    Q_UNUSED(pressed);
    return StartSystemMove(window);
}

void QtPlatform::KeepOnAllDesktops(QWidget& window) {
    Q_UNUSED(window);
}

} // namespace murvel
