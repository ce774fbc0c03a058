#include "window/ModeView.h"

#include "controller/ControlIds.h"
#include "platform/Platform.h"
#include "window/ArrowLabel.h"
#include "window/QueueControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace murvel {

namespace {

constexpr Arrow ALL_ARROWS[] = {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings,
                                Arrow::CloseSettings};

} // namespace

ModeView::ModeView(QWidget& window, const QueueControls& controls, Platform& platform)
    : Window_(window), C_(controls), Platform_(platform) {}

void ModeView::Place(const QPoint& stored, bool folded) {
    Modes_ = WindowModes(folded);
    const WindowSize size = SizeOf(Modes_.Mode());
    Window_.move(ScreenPlacement::StartCorner(stored, QSize(size.Width, size.Height)));
    const WindowSize compact = SizeOf(WindowMode::Compact);
    Window_.setFixedSize(compact.Width, compact.Height);
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    Window_.show();
    Platform_.KeepOffTaskbar(Window_);
    Platform_.KeepOnAllDesktops(Window_);
    ShowArrows();
    SizeWindow(size);
}

void ModeView::Apply(const ModeChange& change, const std::function<void()>& write) {
    if (!change.Changed)
        return;
    ShowArrows();
    if (change.Write == SettingsWrite::BeforeResize)
        write();
    SizeWindow(change.Size);
    if (change.FocusNewTask)
        C_.NewTask->setFocus();
    if (change.Write == SettingsWrite::AfterResize)
        write();
}

void ModeView::SizeWindow(const WindowSize& size) {
    Window_.setFixedSize(size.Width, size.Height); // keeps the top-left corner
    const QPoint shown = Placement_.Fit(Window_.pos(), size.Height,
                                        SizeOf(WindowMode::Compact).Height, Window_.screen());
    if (shown != Window_.pos())
        Window_.move(shown);
    KeepFocusInView();
    Window_.raise();
    Window_.activateWindow();
}

void ModeView::ShowArrows() {
    for (Arrow arrow : ALL_ARROWS)
        C_.ArrowOf(arrow)->setVisible(Modes_.ArrowShown(arrow));
    C_.NowLabel->setVisible(Modes_.NowLabelShown());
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
