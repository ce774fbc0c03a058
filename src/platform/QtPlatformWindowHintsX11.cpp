#include "platform/QtPlatform.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace murvel {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(reply);
    return atom;
}

// Asks for a window property the window manager keeps: through the property itself while the
// window is unmapped, through a client message to the root window once it is mapped.
void AskWindowManager(QWidget& window, const char* property, const uint32_t* values, int count,
                      bool append) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t atom = Atom(connection, property);
    const bool isState = qstrcmp(property, "_NET_WM_STATE") == 0;
    if (!window.isVisible()) {
        xcb_change_property(connection, append ? XCB_PROP_MODE_APPEND : XCB_PROP_MODE_REPLACE, id,
                            atom, isState ? XCB_ATOM_ATOM : XCB_ATOM_CARDINAL, 32,
                            static_cast<uint32_t>(count), values);
    } else {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = atom;
        if (isState) {
            message.data.data32[0] = 1; // add
            for (int i = 0; i < count && i < 2; ++i)
                message.data.data32[1 + i] = values[i];
            message.data.data32[3] = 1; // from an application
        } else {
            message.data.data32[0] = values[0];
            message.data.data32[1] = 1; // from an application
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    const auto cookie = xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"),
                                         XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
    const bool supported = std::find(atoms, atoms + count, atom) != atoms + count;
    free(reply);
    return supported;
}

xcb_atom_t AtomOfApp(const char* name) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() ? Atom(x11->connection(), name) : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

void QtPlatform::KeepOffTaskbar(QWidget& window) {
    // A tool window gets no skip-taskbar state from the toolkit on X11, so ask for it.
    const uint32_t skip[] = {AtomOfApp("_NET_WM_STATE_SKIP_TASKBAR"),
                             AtomOfApp("_NET_WM_STATE_SKIP_PAGER")};
    AskWindowManager(window, "_NET_WM_STATE", skip, 2, true);
}

bool QtPlatform::StartWindowMove(QWidget& window, const QPoint& pressed) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) {
        // Qt's own system move starts from the pointer's place at the time, so a drag that
        // began a few pixels earlier would leave the window behind by those pixels.
        xcb_connection_t* connection = x11->connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
        if (!WindowManagerSupports(connection, screen->root, moveResize))
            return false;
        const QPointF native = QPointF(pressed) * window.devicePixelRatioF();
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window.winId());
        message.type = moveResize;
        message.data.data32[0] = static_cast<uint32_t>(qRound(native.x()));
        message.data.data32[1] = static_cast<uint32_t>(qRound(native.y()));
        message.data.data32[2] = 8; // move
        message.data.data32[3] = 1; // with the first button
        message.data.data32[4] = 1; // from an application
        xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        return true;
    }
    return StartSystemMove(window);
}

void QtPlatform::KeepOnAllDesktops(QWidget& window) {
    // Both ways: some window managers know the desktop number 0xFFFFFFFF, others only the
    // sticky state.
    const uint32_t all[] = {0xFFFFFFFFu};
    AskWindowManager(window, "_NET_WM_DESKTOP", all, 1, false);
    const uint32_t sticky[] = {AtomOfApp("_NET_WM_STATE_STICKY")};
    AskWindowManager(window, "_NET_WM_STATE", sticky, 1, true);
}

} // namespace murvel
