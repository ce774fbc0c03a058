#include "window/ModeView.h"

#include "controller/ControlIds.h"
#include "platform/Platform.h"
#include "window/ArrowLabel.h"
#include "window/QueueControls.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace murvel {

namespace {

constexpr Arrow ALL_ARROWS[] = {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings,
                                Arrow::CloseSettings};

// Whether the mode wants a control shown; it shows only within the window's present size.
constexpr char MODE_SHOWS[] = "murvelModeShows";

} // namespace

ModeView::ModeView(QWidget& window, const QueueControls& controls, Platform& platform)
    : Window_(window), C_(controls), Platform_(platform) {}

void ModeView::ShowAt(ScreenPoint corner, WindowSize size) {
    Window_.move(corner.X, corner.Y);
    // Mapped at the strip's size: some window managers keep a window mapped smaller than that.
    const WindowSize compact = SizeOf(WindowMode::Compact);
    Window_.setFixedSize(compact.Width, compact.Height);
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    Window_.show();
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    Resize(corner, size);
}

void ModeView::ShowMode(const WindowModes& modes) {
    for (Arrow arrow : ALL_ARROWS)
        C_.ArrowOf(arrow)->setProperty(MODE_SHOWS, modes.ArrowShown(arrow));
    C_.NowLabel->setProperty(MODE_SHOWS, modes.NowLabelShown());
    KeepFocusInView();
}

void ModeView::Resize(ScreenPoint corner, WindowSize size) {
    Window_.setFixedSize(size.Width, size.Height); // keeps the top-left corner
    if (Window_.pos() != QPoint(corner.X, corner.Y))
        Window_.move(corner.X, corner.Y);
    KeepFocusInView();
    Window_.raise();
    Window_.activateWindow();
}

bool ModeView::InView(int id) const {
    const QWidget* control = C_.ById(id);
    return control != nullptr && control->isVisibleTo(&Window_) &&
           Window_.rect().contains(control->geometry());
}

void ModeView::KeepFocusInView() {
    // A control beyond the window's edge is out of sight: hidden, so that neither the focus,
    // nor Tab, nor a screen reader reaches it.
    const auto shows = [this](const QWidget& control) {
        const QVariant wanted = control.property(MODE_SHOWS);
        return (!wanted.isValid() || wanted.toBool()) &&
               Window_.rect().contains(control.geometry());
    };
    QWidget* focused = Window_.focusWidget();
    if (focused != nullptr && focused != &Window_ && focused->parentWidget() == &Window_ &&
        !shows(*focused))
        Window_.setFocus(); // before the hiding hands the focus to some other control
    for (QWidget* control : Window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow())
            control->setVisible(shows(*control));
    }
}

} // namespace murvel
