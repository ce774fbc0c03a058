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
        C_.ArrowOf(arrow)->setVisible(modes.ArrowShown(arrow));
    C_.NowLabel->setVisible(modes.NowLabelShown());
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
    // A control below the window's lower edge is out of sight: neither the focus nor Tab may
    // reach it. Each control's own policy is kept with it for when it comes back into view.
    static constexpr char OWN_POLICY[] = "murvelFocusPolicy";
    for (int id = IDC_ADD; id <= IDC_NOW_LABEL; ++id) {
        QWidget* control = C_.ById(id);
        if (control == nullptr)
            continue;
        if (!control->property(OWN_POLICY).isValid())
            control->setProperty(OWN_POLICY, static_cast<int>(control->focusPolicy()));
        const bool inView = Window_.rect().contains(control->geometry());
        control->setFocusPolicy(
            inView ? static_cast<Qt::FocusPolicy>(control->property(OWN_POLICY).toInt())
                   : Qt::NoFocus);
    }
    QWidget* focused = Window_.focusWidget();
    if (focused != nullptr && focused != &Window_ && focused->focusPolicy() == Qt::NoFocus)
        Window_.setFocus();
}

} // namespace murvel
