#include "tray/TrayArea.h"

#include "platform/XEmbedTray.h"

#include <QSystemTrayIcon>

namespace murvel {

// No session bus here: the item is never made.
class StatusNotifierItem {};

// Qt's tray icon where the desktop has one kind of notification area only.
TrayArea::TrayArea(const QIcon& icon, QObject* parent)
    : QObject(parent), Native_(new QSystemTrayIcon(icon, this)) {
    connect(Native_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    emit toggleRequested();
                else if (reason == QSystemTrayIcon::Context)
                    emit menuRequested();
            });
}

TrayArea::~TrayArea() = default;

void TrayArea::Show() {
    Shown_ = true;
    Native_->show();
}

void TrayArea::Hide() {
    Shown_ = false;
    Native_->hide();
}

void TrayArea::SetToolTip(const QString& text) {
    Native_->setToolTip(text);
}

TrayArea::Protocol TrayArea::Current() const {
    return Native_->isVisible() ? Protocol::Native : Protocol::None;
}

void TrayArea::Arrange() {}

} // namespace murvel
