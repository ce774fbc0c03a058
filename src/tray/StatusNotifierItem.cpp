#include "tray/StatusNotifierItem.h"

#include "platform/TipText.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QtEndian>

#include <utility>

namespace murvel {

namespace {

const QString WATCHER = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WATCHER_PATH = QStringLiteral("/StatusNotifierWatcher");
const QString ITEM_PATH = QStringLiteral("/StatusNotifierItem");
const QString MENU_PATH = QStringLiteral("/MenuBar");
const QString BUS = QStringLiteral("org.freedesktop.DBus");
const QString BUS_PATH = QStringLiteral("/org/freedesktop/DBus");

constexpr QDBusConnection::RegisterOptions EXPORTED = QDBusConnection::ExportAllProperties |
                                                      QDBusConnection::ExportScriptableSlots |
                                                      QDBusConnection::ExportScriptableSignals;
constexpr uint NAME_DO_NOT_QUEUE = 4;
constexpr uint NAME_PRIMARY_OWNER = 1;
constexpr uint NAME_ALREADY_OWNER = 4;

DBusImageList PixmapsOf(const QIcon& icon) {
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes = {QSize(16, 16), QSize(32, 32)};
    DBusImageList images;
    for (const QSize& size : sizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        DBusImage out{image.width(), image.height(), QByteArray()};
        out.Argb.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        char* bytes = out.Argb.data();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                qToBigEndian<quint32>(image.pixel(x, y), bytes);
                bytes += 4;
            }
        }
        images.append(out);
    }
    return images;
}

bool Failed(const QDBusMessage& reply) {
    return reply.type() != QDBusMessage::ReplyMessage;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, QObject* parent)
    : QObject(parent), Pixmaps_(PixmapsOf(icon)), Bus_(QStringLiteral("murvel-no-bus")) {
    RegisterDBusTypes();
    connect(&Menu_, &DBusMenu::itemClicked, this, &StatusNotifierItem::commandChosen);
    connect(&Menu_, &DBusMenu::opening, this, &StatusNotifierItem::menuOpening);
    Deadline_.setSingleShot(true);
    Deadline_.setInterval(ANSWER_BUDGET_MS);
    connect(&Deadline_, &QTimer::timeout, this, [this] {
        // The answer may still come; until then the icon may go elsewhere.
        if (State_ == Hosting::Asking)
            SetState(Hosting::NotHosted);
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    Stop();
}

QString StatusNotifierItem::Id() const {
    return QCoreApplication::applicationName();
}

QDBusObjectPath StatusNotifierItem::Menu() const {
    return QDBusObjectPath(MENU_PATH);
}

DBusToolTip StatusNotifierItem::ToolTip() const {
    if (Tip_.isEmpty())
        return {};
    // The text part may be read as markup by a host (the title never is): escaped there.
    return {QString(), {}, Id(), TipMarkup(Tip_)};
}

void StatusNotifierItem::SetToolTip(const QString& text) {
    if (text == Tip_)
        return;
    Tip_ = text;
    if (Started_ && Bus_.isConnected())
        emit NewToolTip();
}

void StatusNotifierItem::Start() {
    if (Started_)
        return;
    Started_ = true;
    Bus_ = QDBusConnection::sessionBus();
    if (!Bus_.isConnected()) {
        SetState(Hosting::NotHosted);
        return;
    }
    Bus_.registerObject(ITEM_PATH, this, EXPORTED);
    Bus_.registerObject(MENU_PATH, &Menu_, EXPORTED);
    ServiceName_ =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    // The watcher's name coming and going is how a tray that starts late, or restarts, shows.
    WatcherName_ = std::make_unique<QDBusServiceWatcher>(WATCHER, Bus_,
                                                         QDBusServiceWatcher::WatchForOwnerChange);
    connect(WatcherName_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    ++Serial_;
                    SetState(Hosting::NotHosted);
                } else {
                    Ask();
                }
            });
    // Any sender: naming the watcher here would cost a blocking look-up of its owner.
    Bus_.connect(QString(), WATCHER_PATH, WATCHER, QStringLiteral("StatusNotifierHostRegistered"),
                 this, SLOT(OnHostsChanged()));
    Bus_.connect(QString(), WATCHER_PATH, WATCHER, QStringLiteral("StatusNotifierHostUnregistered"),
                 this, SLOT(OnHostsChanged()));
    Ask();
}

void StatusNotifierItem::Stop() {
    if (!Started_)
        return;
    Started_ = false;
    ++Serial_;
    Deadline_.stop();
    if (Bus_.isConnected()) {
        Bus_.disconnect(QString(), WATCHER_PATH, WATCHER,
                        QStringLiteral("StatusNotifierHostRegistered"), this,
                        SLOT(OnHostsChanged()));
        Bus_.disconnect(QString(), WATCHER_PATH, WATCHER,
                        QStringLiteral("StatusNotifierHostUnregistered"), this,
                        SLOT(OnHostsChanged()));
        Bus_.unregisterObject(ITEM_PATH);
        Bus_.unregisterObject(MENU_PATH);
        // Hosts drop an item whose name goes; nobody waits for the answer. Released even when
        // the answer to the request has not come yet: the bus takes the two in order, and the
        // name would otherwise stay ours with nothing behind it.
        QDBusMessage release =
            QDBusMessage::createMethodCall(BUS, BUS_PATH, BUS, QStringLiteral("ReleaseName"));
        release << ServiceName_;
        Bus_.send(release);
    }
    WatcherName_.reset();
    NameOwned_ = false;
    SetState(Hosting::NotHosted);
}

void StatusNotifierItem::OnHostsChanged() {
    if (Started_)
        Ask();
}

void StatusNotifierItem::Ask() {
    const int serial = ++Serial_;
    Deadline_.start();
    SetState(Hosting::Asking);
    const auto askWatcher = [this, serial] {
        QDBusMessage get = QDBusMessage::createMethodCall(
            WATCHER, WATCHER_PATH, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << WATCHER << QStringLiteral("IsStatusNotifierHostRegistered");
        get.setAutoStartService(false);
        Send(get, serial, [this, serial](const QDBusMessage& reply) {
            if (Failed(reply) || reply.arguments().isEmpty()) {
                SetState(Hosting::NotHosted);
                return;
            }
            HostSeen_ = reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
            Register(serial);
        });
    };
    if (NameOwned_) {
        askWatcher();
        return;
    }
    QDBusMessage request =
        QDBusMessage::createMethodCall(BUS, BUS_PATH, BUS, QStringLiteral("RequestName"));
    request << ServiceName_ << NAME_DO_NOT_QUEUE;
    Send(request, serial, [this, askWatcher](const QDBusMessage& reply) {
        const uint result = Failed(reply) || reply.arguments().isEmpty()
                                ? 0
                                : reply.arguments().constFirst().toUInt();
        if (result != NAME_PRIMARY_OWNER && result != NAME_ALREADY_OWNER) {
            SetState(Hosting::NotHosted);
            return;
        }
        NameOwned_ = true;
        askWatcher();
    });
}

void StatusNotifierItem::Register(int serial) {
    // Offered even when no host is there yet: a host that comes later finds it at the watcher.
    QDBusMessage registration = QDBusMessage::createMethodCall(
        WATCHER, WATCHER_PATH, WATCHER, QStringLiteral("RegisterStatusNotifierItem"));
    registration << ServiceName_;
    registration.setAutoStartService(false);
    Send(registration, serial, [this](const QDBusMessage& reply) {
        Deadline_.stop();
        SetState(!Failed(reply) && HostSeen_ ? Hosting::Hosted : Hosting::NotHosted);
    });
}

template <typename Then>
void StatusNotifierItem::Send(const QDBusMessage& message, int serial, Then then) {
    auto* call = new QDBusPendingCallWatcher(Bus_.asyncCall(message), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, serial, then = std::move(then)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (serial == Serial_ && Started_)
                    then(finished->reply());
            });
}

void StatusNotifierItem::SetState(Hosting state) {
    if (state == State_)
        return;
    State_ = state;
    emit stateChanged();
}

void StatusNotifierItem::ContextMenu(int x, int y) {
    emit contextMenuRequested(QPoint(x, y));
}

void StatusNotifierItem::Activate(int, int) {
    emit activated();
}

void StatusNotifierItem::SecondaryActivate(int, int) {}

void StatusNotifierItem::Scroll(int, const QString&) {}

} // namespace murvel
