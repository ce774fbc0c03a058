#include "window/QueueAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace murvel {

namespace {

QAccessibleInterface* WindowInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("murvel::QueueWindow") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void QueueAccessible::Install() {
    static const bool installed = [] {
        QAccessible::installFactory(WindowInterface);
        return true;
    }();
    (void)installed;
}

} // namespace murvel
