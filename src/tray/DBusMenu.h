#pragma once

#include "tray/DBusTypes.h"

#include <QDBusContext>
#include <QObject>

namespace murvel {

/**
 * The tray menu exported over D-Bus (com.canonical.dbusmenu) for StatusNotifierItem hosts that
 * draw the menu themselves. The five items of TRAY_MENU_ITEMS, each under its command id; a
 * host's click on one is emitted through itemClicked from the event loop.
 */
class DBusMenu final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)
public:
    explicit DBusMenu(QObject* parent = nullptr);

    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

    /** The layout below parentId (0 is the root), as a host asks for it. */
    DBusMenuLayout Layout(int parentId) const;

public slots:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                murvel::DBusMenuLayout& layout);
    Q_SCRIPTABLE QList<murvel::DBusMenuItem> GetGroupProperties(const QList<int>& ids,
                                                                const QStringList& propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString& name);
    Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data,
                            uint timestamp);
    Q_SCRIPTABLE QList<int> EventGroup(const QList<murvel::DBusMenuEvent>& events);
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    Q_SCRIPTABLE void ItemsPropertiesUpdated(const QList<murvel::DBusMenuItem>& updated,
                                             const QList<murvel::DBusMenuItemKeys>& removed);
    Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
    Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

    /** A host reported a click on the item with this command id. */
    void itemClicked(int id);
    /** A host is about to show the menu (it asked for the root's items to be brought up to
     * date, or said it opened). Emitted at once, before the host's call is answered. */
    void opening();

private:
    bool Known(int id) const;
    void Clicked(int id, const QString& eventId);
};

} // namespace murvel
