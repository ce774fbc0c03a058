#include "platform/XEmbedTray.h"

namespace murvel {

// Without X11 there is no XEmbed tray to dock into.
XEmbedTray::XEmbedTray(const QIcon& icon, QObject* parent) : QObject(parent), Icon_(icon) {}

XEmbedTray::~XEmbedTray() = default;

void XEmbedTray::Start() {}

void XEmbedTray::SetToolTip(const QString& text) {
    Tip_ = text;
}

void XEmbedTray::Stop() {}

bool XEmbedTray::IsDocked() const {
    return false;
}

bool XEmbedTray::nativeEventFilter(const QByteArray&, void*, qintptr*) {
    return false;
}

void XEmbedTray::LookForTray() {}

void XEmbedTray::Dock() {}

void XEmbedTray::Undock() {}

} // namespace murvel
