#include "tray/TrayIcon.h"

#include "controller/TrayCommands.h"
#include "tray/TrayArea.h"

#include <QAction>
#include <QMenu>

namespace murvel {

// What the desktop delivers (TrayArea tells the protocols apart):
// - XEmbed trays (the icon is a window of ours docked into the tray): a right press asks for
//   the menu, which is built afresh here for each press; a left double-click toggles.
// - StatusNotifierItem hosts over D-Bus draw the exported menu themselves and send its item's
//   id (saying first that they open it), or call ContextMenu, which asks for our menu at the
//   point they give; Activate (a click) toggles, since no host sends a double-click.
// menuRequested is posted, not emitted from inside the tray's handler: on XEmbed that is the
// icon window's mouse handler, and the menu run from it may end in Remove().
TrayIcon::TrayIcon(const QIcon& icon, QObject* parent)
    : QObject(parent), Area_(new TrayArea(icon, this)) {
    connect(Area_, &TrayArea::toggleRequested, this, &TrayIcon::doubleClicked);
    connect(Area_, &TrayArea::menuRequested, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { emit menuRequested(); }, Qt::QueuedConnection);
    });
    connect(Area_, &TrayArea::menuRequestedAt, this, [this](const QPoint& at) {
        QMetaObject::invokeMethod(
            this, [this, at] { emit menuRequestedAt(at); }, Qt::QueuedConnection);
    });
    connect(Area_, &TrayArea::hostMenuOpening, this, &TrayIcon::hostMenuOpening);
    connect(Area_, &TrayArea::commandChosen, this, &TrayIcon::commandChosen);
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Add() {
    Added_ = true;
    Area_->Show();
}

void TrayIcon::Remove() {
    Added_ = false;
    Area_->Hide();
}

void TrayIcon::SetToolTip(const QString& text) {
    Area_->SetToolTip(text);
}

bool TrayIcon::IsShown() const {
    return Added_;
}

void TrayIcon::PopupMenuAt(const QPoint& pos) {
    // A press that arrives while the menu's own loop runs must not destroy the menu under it.
    if (MenuRunning_)
        return;
    Menu_.reset();
    Menu_ = std::make_unique<QMenu>();
    for (const TrayMenuItem& item : TRAY_MENU_ITEMS) {
        QAction* action = Menu_->addAction(QString::fromUtf8(item.Text.data()));
        action->setData(static_cast<int>(item.Id));
    }

    MenuRunning_ = true;
    const QAction* chosen = Menu_->exec(pos);
    MenuRunning_ = false;
    if (chosen != nullptr)
        emit commandChosen(chosen->data().toInt());
}

QMenu* TrayIcon::Menu() const {
    return Menu_.get();
}

} // namespace murvel
