#include "app/TrayDispatch.h"

#include "controller/QueueController.h"
#include "platform/Platform.h"
#include "tray/TrayIcon.h"
#include "window/QueueWindow.h"

#include <QGuiApplication>
#include <QWindow>

namespace murvel {

TrayDispatch::TrayDispatch(QueueWindow& window, Platform& platform, QObject* parent)
    : QObject(parent), Window_(window), Platform_(platform),
      Tray_(std::make_unique<TrayIcon>(window.windowIcon())) {
    connect(Tray_.get(), &TrayIcon::doubleClicked, &Window_,
            [this] { Window_.Controller().OnTrayActivated(); });
    // Only a menu we open ourselves goes to the pointer: under XWayland it may be stale.
    connect(Tray_.get(), &TrayIcon::menuRequested, this,
            [this] { PopupMenuAt(Platform_.CursorPos()); });
    connect(Tray_.get(), &TrayIcon::menuRequestedAt, this, [this](const QPoint& at) {
        QueueController& controller = Window_.Controller();
        const ScreenPoint asked = Window_.FromDevicePoint({at.x(), at.y()});
        const ScreenPoint shown = controller.MenuPoint(asked);
        PopupMenuAt(QPoint(shown.X, shown.Y));
    });
    // A host drawing the menu may have taken the keys already: the controller allows for it.
    connect(Tray_.get(), &TrayIcon::hostMenuOpening, this,
            [this] { Window_.Controller().OnMenuOpening(); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        Window_.Controller().OnFrontChanged(focus != nullptr && focus == Window_.windowHandle());
    });
    connect(&Window_, &QueueWindow::menuRequested, this, &TrayDispatch::PopupMenuAt);
    connect(Tray_.get(), &TrayIcon::commandChosen, this, &TrayDispatch::OnTrayCommand);
    // The icon goes first when the run ends, whichever way.
    connect(&Window_, &QueueWindow::ending, Tray_.get(), &TrayIcon::Remove);
    Tray_->SetToolTip(Window_.TrayTip());
    connect(&Window_, &QueueWindow::trayTipChanged, Tray_.get(), &TrayIcon::SetToolTip);
}

TrayDispatch::~TrayDispatch() {
    Tray_->Remove();
}

void TrayDispatch::AddIcon() {
    Tray_->Add();
}

void TrayDispatch::OnTrayCommand(int id) {
    Window_.Controller().OnTrayCommand(id);
}

void TrayDispatch::PopupMenuAt(const QPoint& pos) {
    Window_.Controller().OnMenuOpening();
    // The menu closes when clicked away only once the window is active.
    if (Window_.isVisible())
        Window_.activateWindow();
    Tray_->PopupMenuAt(pos);
    Window_.Controller().OnMenuClosed();
}

} // namespace murvel
