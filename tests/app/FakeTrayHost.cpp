// A stand-in for a desktop's StatusNotifierItem host on the session bus: it owns the watcher's
// name, says that a host is registered, and records the items that register with it. Prints
// "ready" once the names are owned and "registered ITEM" or "unregistered ITEM" for each item,
// ITEM being the item's service followed by its object path. With --hold it owns the watcher's
// name but answers nothing: every call to the watcher is held for ever ("held MEMBER"). With
// --hold-until FILE it holds the calls until FILE exists, then answers them as a watcher with a
// host does (only registering, as "registered ITEM", is answered in full).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace murvel {

class FakeTrayHost final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    explicit FakeTrayHost(const QDBusConnection& bus)
        : Bus_(bus), Owners_(QString(), bus, QDBusServiceWatcher::WatchForUnregistration) {
        connect(&Owners_, &QDBusServiceWatcher::serviceUnregistered, this, &FakeTrayHost::Forget);
    }

    QStringList RegisteredStatusNotifierItems() const { return Items_; }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString& serviceOrPath) {
        // The argument is a bus name (the item sits at /StatusNotifierItem) or an object path
        // on the caller's own connection.
        QString service = serviceOrPath;
        QString path = QStringLiteral("/StatusNotifierItem");
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            service = message().service();
            path = serviceOrPath;
        }
        if (!Bus_.interface()->isServiceRegistered(service)) {
            sendErrorReply(QDBusError::ServiceUnknown, service);
            return;
        }
        const QString item = service + path;
        if (Items_.contains(item))
            return;
        Items_.append(item);
        Owners_.addWatchedService(service);
        std::printf("registered %s\n", qPrintable(item));
        std::fflush(stdout);
        emit StatusNotifierItemRegistered(item);
    }

    void RegisterStatusNotifierHost(const QString& /*service*/) {}

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    void Forget(const QString& service) {
        Owners_.removeWatchedService(service);
        for (int i = Items_.size() - 1; i >= 0; --i) {
            if (!Items_[i].startsWith(service + QLatin1Char('/')))
                continue;
            const QString item = Items_.takeAt(i);
            std::printf("unregistered %s\n", qPrintable(item));
            std::fflush(stdout);
            emit StatusNotifierItemUnregistered(item);
        }
    }

    QDBusConnection Bus_;
    QDBusServiceWatcher Owners_;
    QStringList Items_;
};

// A watcher that has hung: it takes every call and replies to none, or to all once the
// release file appears.
class HungWatcher final : public QDBusVirtualObject {
public:
    HungWatcher(const QDBusConnection& bus, const QString& releaseFile)
        : Bus_(bus), ReleaseFile_(releaseFile) {
        if (ReleaseFile_.isEmpty())
            return;
        Poll_.setInterval(20);
        QObject::connect(&Poll_, &QTimer::timeout, [this] {
            if (!QFile::exists(ReleaseFile_))
                return;
            Poll_.stop();
            Released_ = true;
            for (const QDBusMessage& message : std::exchange(Held_, {}))
                Answer(message);
        });
        Poll_.start();
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (Released_) {
            Answer(message);
            return true;
        }
        std::printf("held %s\n", qPrintable(message.member()));
        std::fflush(stdout);
        Held_.append(message);
        return true; // handled, so QtDBus sends no error either
    }

private:
    void Answer(const QDBusMessage& message) {
        const QString member = message.member();
        if (member == QLatin1String("Get")) {
            Bus_.send(message.createReply(QVariant::fromValue(QDBusVariant(true))));
        } else if (member == QLatin1String("RegisterStatusNotifierItem")) {
            std::printf("registered %s/StatusNotifierItem\n",
                        qPrintable(message.arguments().value(0).toString()));
            std::fflush(stdout);
            Bus_.send(message.createReply());
        } else {
            Bus_.send(message.createErrorReply(QDBusError::NotSupported, member));
        }
    }

    QDBusConnection Bus_;
    QString ReleaseFile_;
    QTimer Poll_;
    QList<QDBusMessage> Held_;
    bool Released_ = false;
};

} // namespace murvel

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    const QStringList args = app.arguments();
    const int until = args.indexOf(QStringLiteral("--hold-until"));
    const bool hold = args.contains(QStringLiteral("--hold")) || until > 0;
    murvel::FakeTrayHost host(bus);
    murvel::HungWatcher hung(bus, until > 0 ? args.value(until + 1) : QString());
    const QString hostName =
        QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    const bool exported =
        hold ? bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &hung)
             : bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &host,
                                  QDBusConnection::ExportAllSlots |
                                      QDBusConnection::ExportAllSignals |
                                      QDBusConnection::ExportAllProperties);
    if (!exported || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")) ||
        !bus.registerService(hostName)) {
        std::fprintf(stderr, "cannot own the watcher: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeTrayHost.moc"
