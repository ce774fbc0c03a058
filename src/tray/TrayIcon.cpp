#include "tray/TrayIcon.h"

#include "tray/TrayCommands.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace murvel {

namespace {

struct MenuItem {
    TrayCommand Id;
    const char* Text;
};

constexpr MenuItem MENU_ITEMS[] = {
    {ID_TRAY_SHOW, "表示"},   {ID_TRAY_LIST, "一覧"}, {ID_TRAY_LOG, "ログ"},
    {ID_TRAY_HELP, "ヘルプ"}, {ID_TRAY_EXIT, "終了"},
};

} // namespace

// What the desktop delivers, through QSystemTrayIcon::activated:
// - XEmbed trays (the icon is a Qt window docked into the tray): Context on the right-button
//   press, DoubleClick on the second left press, Trigger on every single left press.
// - StatusNotifierItem hosts over D-Bus: the host calls ContextMenu (Context) on a right click,
//   on press or release as the host chooses, and only because the item exports no menu of its
//   own (so no setContextMenu); Activate arrives as Trigger and no host sends a double-click.
// We rely on Context for the menu and DoubleClick for the show/hide toggle; where the tray
// reports no double-clicks, Trigger takes the toggle, or the icon could not toggle at all.
// menuRequested is posted, not emitted from inside activated: on XEmbed that signal comes from
// the icon window's mouse handler, and the menu run from it may end in Remove(), which deletes
// that very window.
TrayIcon::TrayIcon(const QIcon& icon, QObject* parent)
    : QObject(parent), Icon_(new QSystemTrayIcon(icon, this)) {
    connect(Icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (reason == QSystemTrayIcon::Trigger && ClickToggles_))
                    emit doubleClicked();
                else if (reason == QSystemTrayIcon::Context)
                    QMetaObject::invokeMethod(
                        this, [this] { emit menuRequested(); }, Qt::QueuedConnection);
            });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::Add(bool trayReportsDoubleClicks) {
    ClickToggles_ = !trayReportsDoubleClicks;
    Icon_->show();
}

void TrayIcon::Remove() {
    Icon_->hide();
}

bool TrayIcon::IsShown() const {
    return Icon_->isVisible();
}

void TrayIcon::PopupMenuAt(const QPoint& pos) {
    // A press that arrives while the menu's own loop runs must not destroy the menu under it.
    if (MenuRunning_)
        return;
    Menu_.reset();
    Menu_ = std::make_unique<QMenu>();
    for (const MenuItem& item : MENU_ITEMS) {
        QAction* action = Menu_->addAction(QString::fromUtf8(item.Text));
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
