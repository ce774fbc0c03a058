#include "platform/XEmbedTray.h"

#include "platform/TipText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace murvel {

namespace {

constexpr std::uint32_t REQUEST_DOCK = 0;
constexpr std::uint32_t XEMBED_MAPPED = 1;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const QByteArray& name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

int ScreenNumber() {
    // DISPLAY is host:display.screen; the screen part is optional.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

// Whether the tray asks for icons with an alpha channel (a 32-bit visual of its choosing).
bool TrayVisualHasAlpha(xcb_connection_t* connection, xcb_window_t manager, int screenNumber) {
    const auto cookie =
        xcb_get_property(connection, 0, manager, Atom(connection, "_NET_SYSTEM_TRAY_VISUAL"),
                         XCB_ATOM_VISUALID, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const bool given = xcb_get_property_value_length(reply) >= 4;
    const xcb_visualid_t visual =
        given ? *static_cast<const xcb_visualid_t*>(xcb_get_property_value(reply)) : 0;
    std::free(reply);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && roots.rem > 1; ++i)
        xcb_screen_next(&roots);
    for (auto depths = xcb_screen_allowed_depths_iterator(roots.data); given && depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == visual)
                return depths.data->depth == 32;
        }
    }
    return false;
}

// The window the tray swallows: the program's icon over the tray's own background, drawn
// through an alpha channel where the tray gives one, and otherwise taken from the tray's window
// behind the icon (the icon window shows its parent's background until it is first painted).
class DockedIcon final : public QWidget {
public:
    DockedIcon(const QIcon& icon, bool translucent, std::function<void(Qt::MouseButton)> pressed,
               std::function<void()> doubleClicked)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint),
          Icon_(icon), Pressed_(std::move(pressed)), DoubleClicked_(std::move(doubleClicked)) {
        setAttribute(Qt::WA_QuitOnClose, false);
        setAttribute(Qt::WA_TranslucentBackground, translucent);
        // The name Qt's X11 layer knows tray icons by: their window gets the tray's visual,
        // its size from the tray, and is mapped when the tray has embedded it.
        setObjectName(QStringLiteral("QSystemTrayIconSys"));
        const QSize size(22, 22);
        setGeometry(QRect(QPoint(0, 0), size));
        setMinimumSize(size);
        if (!translucent) {
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            const uint32_t parentRelative = XCB_BACK_PIXMAP_PARENT_RELATIVE;
            xcb_change_window_attributes(x11->connection(), static_cast<xcb_window_t>(winId()),
                                         XCB_CW_BACK_PIXMAP, &parentRelative);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (testAttribute(Qt::WA_TranslucentBackground)) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(rect(), Qt::transparent);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            if (Background_.isNull() && screen() != nullptr)
                Background_ = screen()->grabWindow(winId(), 0, 0, width(), height());
            painter.drawPixmap(0, 0, Background_);
        }
        const int side = std::min(width(), height());
        Icon_.paint(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }
    void resizeEvent(QResizeEvent* event) override {
        Background_ = QPixmap(); // the tray's background behind the new size
        QWidget::resizeEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override { Pressed_(event->button()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            DoubleClicked_();
    }

private:
    QIcon Icon_;
    QPixmap Background_;
    std::function<void(Qt::MouseButton)> Pressed_;
    std::function<void()> DoubleClicked_;
};

} // namespace

XEmbedTray::XEmbedTray(const QIcon& icon, QObject* parent) : QObject(parent), Icon_(icon) {}

XEmbedTray::~XEmbedTray() {
    Stop();
    delete Docked_;
}

bool XEmbedTray::IsDocked() const {
    return Docked_ != nullptr;
}

void XEmbedTray::Start() {
    if (Started_)
        return;
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    Started_ = true;
    if (!Filtering_) {
        const int number = ScreenNumber();
        Selection_ = Atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(number));
        ManagerAtom_ = Atom(connection, "MANAGER");
        Opcode_ = Atom(connection, "_NET_SYSTEM_TRAY_OPCODE");
        XEmbedInfo_ = Atom(connection, "_XEMBED_INFO");
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < number && roots.rem > 1; ++i)
            xcb_screen_next(&roots);
        Root_ = roots.data->root;
        // A new tray announces itself to the root window's structure listeners.
        const auto cookie = xcb_get_window_attributes(connection, Root_);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, cookie, nullptr);
        if (attributes) {
            const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(connection, Root_, XCB_CW_EVENT_MASK, &mask);
            std::free(attributes);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
        Filtering_ = true;
    }
    LookForTray();
}

void XEmbedTray::Stop() {
    if (!Started_)
        return;
    Started_ = false;
    Manager_ = 0;
    Undock();
}

void XEmbedTray::LookForTray() {
    xcb_connection_t* connection = Connection();
    if (!Started_ || !connection)
        return;
    const auto cookie = xcb_get_selection_owner(connection, Selection_);
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, cookie, nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    if (owner == XCB_WINDOW_NONE || (owner == Manager_ && Docked_))
        return;
    // Told when the tray goes; a tray gone already is not there to dock into.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, owner, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::free(error);
        return;
    }
    Manager_ = owner;
    Dock();
}

void XEmbedTray::Dock() {
    Undock();
    xcb_connection_t* connection = Connection();
    auto* icon = new DockedIcon(
        Icon_, TrayVisualHasAlpha(connection, Manager_, ScreenNumber()),
        [this](Qt::MouseButton button) {
            InHandler_ = true;
            emit pressed(button);
            InHandler_ = false;
        },
        [this] {
            InHandler_ = true;
            emit doubleClicked();
            InHandler_ = false;
        });
    const auto window = static_cast<xcb_window_t>(icon->winId());
    const uint32_t info[] = {0, XEMBED_MAPPED};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XEmbedInfo_, XEmbedInfo_, 32, 2,
                        info);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = Manager_;
    message.type = Opcode_;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = REQUEST_DOCK;
    message.data.data32[2] = window;
    xcb_send_event(connection, 0, Manager_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    icon->setToolTip(PlainTip(Tip_));
    icon->show();
    Docked_ = icon;
    emit dockedChanged();
}

void XEmbedTray::SetToolTip(const QString& text) {
    Tip_ = text;
    if (Docked_)
        Docked_->setToolTip(PlainTip(Tip_));
}

void XEmbedTray::Undock() {
    if (!Docked_)
        return;
    QWidget* icon = Docked_;
    Docked_ = nullptr;
    icon->hide();
    // Not from under its own mouse handler; otherwise at once, since at the end of the run no
    // event loop is left to delete it later.
    if (InHandler_)
        icon->deleteLater();
    else
        delete icon;
    emit dockedChanged();
}

bool XEmbedTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!Started_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (client->type == ManagerAtom_ && client->data.data32[1] == Selection_)
            LookForTray();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (Manager_ != 0 && destroyed->window == Manager_) {
            // The icon window may have gone back to the root window: never leave it there.
            Manager_ = 0;
            Undock();
            LookForTray();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace murvel
