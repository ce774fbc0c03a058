#pragma once

#include "tray/DBusMenu.h"
#include "tray/DBusTypes.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>

class QDBusMessage;
class QDBusPendingCall;
class QDBusServiceWatcher;

namespace murvel {

/**
 * The tray icon as a StatusNotifierItem on the session bus, with its menu exported beside it.
 * Every call to the bus is asynchronous: nothing waits for the watcher. A watcher that has not
 * taken the item within ANSWER_BUDGET_MS counts as absent (another tray may show the icon)
 * until its answer comes after all. A watcher that appears or comes back later gets the item.
 */
class StatusNotifierItem final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ EmptyText)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QString IconName READ EmptyText)
    Q_PROPERTY(QList<murvel::DBusImage> IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ EmptyText)
    Q_PROPERTY(QList<murvel::DBusImage> OverlayIconPixmap READ NoImages)
    Q_PROPERTY(QString AttentionIconName READ EmptyText)
    Q_PROPERTY(QList<murvel::DBusImage> AttentionIconPixmap READ NoImages)
    Q_PROPERTY(QString AttentionMovieName READ EmptyText)
    Q_PROPERTY(murvel::DBusToolTip ToolTip READ ToolTip)
public:
    /** How long the watcher may take to take the item before it counts as absent. */
    static constexpr int ANSWER_BUDGET_MS = 250;

    enum class Hosting { Asking, Hosted, NotHosted };

    explicit StatusNotifierItem(const QIcon& icon, QObject* parent = nullptr);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    /** Puts the item on the session bus and offers it to the watcher, now and whenever one
     * appears; without a session bus the item stays NotHosted. Returns at once. */
    void Start();
    /** Takes the item off the bus; hosts drop it. Harmless when not started. */
    void Stop();
    /** Whether a watcher with a host has the item, is still being asked, or neither. */
    Hosting State() const { return State_; }

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const;
    QString Title() const { return Id(); }
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    QString EmptyText() const { return {}; }
    QDBusObjectPath Menu() const;
    bool ItemIsMenu() const { return false; }
    DBusImageList IconPixmap() const { return Pixmaps_; }
    DBusImageList NoImages() const { return {}; }
    DBusToolTip ToolTip() const;
    /** The tip hosts show over the icon (plain text; empty for none); hosts are told. */
    void SetToolTip(const QString& text);

public slots:
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);

signals:
    Q_SCRIPTABLE void NewTitle();
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewAttentionIcon();
    Q_SCRIPTABLE void NewOverlayIcon();
    Q_SCRIPTABLE void NewToolTip();
    Q_SCRIPTABLE void NewStatus(const QString& status);

    /** State() changed. */
    void stateChanged();
    /** A host's primary activation (a click on the icon). */
    void activated();
    /** A host asked the item to show its menu itself, at a point of the screen (in the
     * device's pixels, as the host has it). */
    void contextMenuRequested(const QPoint& at);
    /** A host is about to draw the exported menu. */
    void menuOpening();
    /** A host chose an item of the exported menu. */
    void commandChosen(int id);

private slots:
    void OnHostsChanged();

private:
    void Ask();
    void Register(int serial);
    void SetState(Hosting state);
    template <typename Then> void Send(const QDBusMessage& message, int serial, Then then);

    DBusImageList Pixmaps_;
    QString Tip_;
    DBusMenu Menu_;
    QDBusConnection Bus_;
    QString ServiceName_;
    std::unique_ptr<QDBusServiceWatcher> WatcherName_;
    QTimer Deadline_; // of the current round of questions
    int Serial_ = 0;  // answers to an older round are ignored
    bool Started_ = false;
    bool NameOwned_ = false;
    bool HostSeen_ = false; // the watcher said a host is registered
    Hosting State_ = Hosting::NotHosted;
};

} // namespace murvel
