#include "tray/TrayArea.h"

#include "platform/XEmbedTray.h"
#include "tray/StatusNotifierItem.h"

namespace murvel {

TrayArea::TrayArea(const QIcon& icon, QObject* parent)
    : QObject(parent), Item_(std::make_unique<StatusNotifierItem>(icon)),
      Embedded_(std::make_unique<XEmbedTray>(icon)) {
    connect(Item_.get(), &StatusNotifierItem::stateChanged, this, &TrayArea::Arrange);
    // Hosts send Activate for a click and never a double-click.
    connect(Item_.get(), &StatusNotifierItem::activated, this, &TrayArea::toggleRequested);
    connect(Item_.get(), &StatusNotifierItem::contextMenuRequested, this,
            &TrayArea::menuRequestedAt);
    connect(Item_.get(), &StatusNotifierItem::menuOpening, this, &TrayArea::hostMenuOpening);
    connect(Item_.get(), &StatusNotifierItem::commandChosen, this, &TrayArea::commandChosen);
    connect(Embedded_.get(), &XEmbedTray::pressed, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            emit menuRequested();
    });
    connect(Embedded_.get(), &XEmbedTray::doubleClicked, this, &TrayArea::toggleRequested);
}

TrayArea::~TrayArea() = default;

void TrayArea::Show() {
    Shown_ = true;
    Item_->Start();
    Arrange();
}

void TrayArea::Hide() {
    Shown_ = false;
    Item_->Stop();
    Embedded_->Stop();
}

void TrayArea::SetToolTip(const QString& text) {
    Item_->SetToolTip(text);
    Embedded_->SetToolTip(text);
}

TrayArea::Protocol TrayArea::Current() const {
    if (Item_->State() == StatusNotifierItem::Hosting::Hosted)
        return Protocol::StatusNotifierItem;
    return Embedded_->IsDocked() ? Protocol::XEmbed : Protocol::None;
}

void TrayArea::Arrange() {
    if (!Shown_)
        return;
    // One icon at a time: a host on the bus wins; while the watcher is being asked (a quarter
    // of a second at most) the XEmbed icon stays as it is.
    switch (Item_->State()) {
    case StatusNotifierItem::Hosting::Hosted:
        Embedded_->Stop();
        break;
    case StatusNotifierItem::Hosting::NotHosted:
        Embedded_->Start();
        break;
    case StatusNotifierItem::Hosting::Asking:
        break;
    }
}

} // namespace murvel
