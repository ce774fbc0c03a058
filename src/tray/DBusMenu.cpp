#include "tray/DBusMenu.h"

#include "controller/TrayCommands.h"

#include <QDBusError>
#include <QDBusMessage>

namespace murvel {

namespace {

constexpr uint LAYOUT_REVISION = 1; // the menu never changes

QVariantMap ItemProperties(const TrayMenuItem& item) {
    // Defaults (enabled, visible, standard type) are left out, as the protocol allows.
    return {{QStringLiteral("label"), QString::fromUtf8(item.Text.data())}};
}

QVariantMap RootProperties() {
    return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
}

QVariantMap Only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty())
        return properties;
    QVariantMap kept;
    for (const QString& name : names) {
        if (properties.contains(name))
            kept.insert(name, properties.value(name));
    }
    return kept;
}

QVariantMap PropertiesOf(int id) {
    if (id == 0)
        return RootProperties();
    for (const TrayMenuItem& item : TRAY_MENU_ITEMS) {
        if (item.Id == id)
            return ItemProperties(item);
    }
    return {};
}

} // namespace

DBusMenu::DBusMenu(QObject* parent) : QObject(parent) {
    RegisterDBusTypes();
}

bool DBusMenu::Known(int id) const {
    if (id == 0)
        return true;
    for (const TrayMenuItem& item : TRAY_MENU_ITEMS) {
        if (item.Id == id)
            return true;
    }
    return false;
}

DBusMenuLayout DBusMenu::Layout(int parentId) const {
    DBusMenuLayout layout;
    layout.Id = parentId;
    layout.Properties = PropertiesOf(parentId);
    if (parentId == 0) {
        for (const TrayMenuItem& item : TRAY_MENU_ITEMS)
            layout.Children.append({item.Id, ItemProperties(item), {}});
    }
    return layout;
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         DBusMenuLayout& layout) {
    if (!Known(parentId)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such menu item"));
        return LAYOUT_REVISION;
    }
    layout = Layout(parentId);
    layout.Properties = Only(layout.Properties, propertyNames);
    if (recursionDepth == 0)
        layout.Children.clear();
    for (DBusMenuLayout& child : layout.Children)
        child.Properties = Only(child.Properties, propertyNames);
    return LAYOUT_REVISION;
}

DBusMenuItemList DBusMenu::GetGroupProperties(const QList<int>& ids,
                                              const QStringList& propertyNames) {
    DBusMenuItemList items;
    for (int id : ids) {
        if (Known(id))
            items.append({id, Only(PropertiesOf(id), propertyNames)});
    }
    return items;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
    const QVariantMap properties = PropertiesOf(id);
    if (!Known(id) || !properties.contains(name)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property"));
        return QDBusVariant(QString());
    }
    return QDBusVariant(properties.value(name));
}

void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant& /*data*/,
                     uint /*timestamp*/) {
    if (id == 0 && eventId == QLatin1String("opened"))
        emit opening();
    Clicked(id, eventId);
}

QList<int> DBusMenu::EventGroup(const DBusMenuEventList& events) {
    QList<int> unknown;
    for (const DBusMenuEvent& event : events) {
        if (event.Id == 0 && event.EventId == QLatin1String("opened"))
            emit opening();
        if (Known(event.Id))
            Clicked(event.Id, event.EventId);
        else
            unknown.append(event.Id);
    }
    return unknown;
}

bool DBusMenu::AboutToShow(int id) {
    if (id == 0)
        emit opening();
    return false; // nothing to update: the items never change
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    if (ids.contains(0))
        emit opening();
    for (int id : ids) {
        if (!Known(id))
            idErrors.append(id);
    }
    return {};
}

void DBusMenu::Clicked(int id, const QString& eventId) {
    if (eventId != QLatin1String("clicked") || id == 0 || !Known(id))
        return;
    // Posted: the command may run a modal loop (the about box), and the host's call must be
    // answered first.
    QMetaObject::invokeMethod(
        this, [this, id] { emit itemClicked(id); }, Qt::QueuedConnection);
}

} // namespace murvel
