#include "platform/QtPlatform.h"

#include "platform/PathText.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

#include <system_error>

#ifdef MURVEL_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#ifdef MURVEL_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace murvel {

QUrl QtPlatform::FileUrl(const std::filesystem::path& path) {
    // A file URL, never a command line: nothing in the name can become an argument.
    return QUrl::fromLocalFile(PathText(path));
}

void QtPlatform::OpenFile(const std::filesystem::path& path) {
    QDesktopServices::openUrl(FileUrl(path));
}

void QtPlatform::OpenUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

std::filesystem::path QtPlatform::WorkingDirectory() const {
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : dir;
}

void QtPlatform::SetOpacity(QWidget& window, int alpha) {
    // Platforms without window opacity (native Wayland) ignore this silently.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return;
    window.setWindowOpacity(alpha / 255.0);
}

bool QtPlatform::TrayAvailable() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtPlatform::TrayReportsDoubleClicks() const {
#ifdef MURVEL_HAVE_DBUS
    // Qt docks the icon as a StatusNotifierItem exactly when the session bus has a watcher that
    // says a host is registered; such hosts send Activate for a click and never a double-click.
    // Without a session bus the connection fails at once; a watcher that does not answer
    // promptly is taken as none, so this cannot hold up the start.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return true;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher")
        << QStringLiteral("IsStatusNotifierHostRegistered");
    get.setAutoStartService(false);
    constexpr int timeoutMs = 250;
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return true;
    return !reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#else
    return true;
#endif
}

QPoint QtPlatform::CursorPos() const {
    return QCursor::pos();
}

#ifdef MURVEL_HAVE_XCB
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

} // namespace
#endif

void QtPlatform::KeepOffTaskbar(QWidget& window) {
#ifdef MURVEL_HAVE_XCB
    // A tool window gets no skip-taskbar state from the toolkit on X11, so ask for it: through
    // the property while the window is unmapped, through a client message once it is mapped.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window.isVisible()) {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2,
                            skip);
    } else {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = 1; // add
        message.data.data32[1] = skip[0];
        message.data.data32[2] = skip[1];
        message.data.data32[3] = 1; // from an application
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace murvel
