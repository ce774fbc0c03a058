#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace murvel {

/** One picture of an icon as StatusNotifierItem hosts take it: ARGB32 in network byte order. */
struct DBusImage {
    int Width = 0;
    int Height = 0;
    QByteArray Argb;
};
using DBusImageList = QList<DBusImage>;

/** A StatusNotifierItem tooltip: icon name, pictures, title, text. */
struct DBusToolTip {
    QString IconName;
    DBusImageList Images;
    QString Title;
    QString Text;
};

/** A node of an exported menu's layout: its id, its properties and its children. */
struct DBusMenuLayout {
    int Id = 0;
    QVariantMap Properties;
    QList<DBusMenuLayout> Children;
};

/** The properties of one exported menu item. */
struct DBusMenuItem {
    int Id = 0;
    QVariantMap Properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

/** The names of properties removed from one exported menu item. */
struct DBusMenuItemKeys {
    int Id = 0;
    QStringList Properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

/** One event of a group a host sends to an exported menu. */
struct DBusMenuEvent {
    int Id = 0;
    QString EventId;
    QDBusVariant Data;
    uint Timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

/** Makes the types above known to QtDBus; harmless when called again. */
void RegisterDBusTypes();

QDBusArgument& operator<<(QDBusArgument& arg, const DBusImage& image);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusImage& image);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusToolTip& tip);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuEvent& event);

} // namespace murvel

Q_DECLARE_METATYPE(murvel::DBusImage)
Q_DECLARE_METATYPE(murvel::DBusToolTip)
Q_DECLARE_METATYPE(murvel::DBusMenuLayout)
Q_DECLARE_METATYPE(murvel::DBusMenuItem)
Q_DECLARE_METATYPE(murvel::DBusMenuItemKeys)
Q_DECLARE_METATYPE(murvel::DBusMenuEvent)
