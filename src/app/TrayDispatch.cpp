#include "app/TrayDispatch.h"

#include "controller/QueueController.h"
#include "platform/Platform.h"
#include "tray/TrayIcon.h"
#include "window/QueueWindow.h"

namespace murvel {

TrayDispatch::TrayDispatch(QueueWindow& window, Platform& platform, QObject* parent)
    : QObject(parent), Window_(window), Platform_(platform),
      Tray_(std::make_unique<TrayIcon>(window.windowIcon())) {
    connect(Tray_.get(), &TrayIcon::doubleClicked, &Window_,
            [this] { Window_.Controller().OnTrayActivated(); });
    connect(Tray_.get(), &TrayIcon::menuRequested, this,
            [this] { PopupMenuAt(Platform_.CursorPos()); });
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
