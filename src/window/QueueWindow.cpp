#include "window/QueueWindow.h"

#include "about/AboutBox.h"
#include "controller/ControlIds.h"
#include "controller/WindowTexts.h"
#include "platform/Platform.h"
#include "platform/TipText.h"
#include "queue/NewTaskText.h"
#include "window/ArrowLabel.h"
#include "window/ByteLimitValidator.h"
#include "window/DevicePixels.h"
#include "window/LocalText.h"
#include "window/Notices.h"
#include "window/QueueAccessible.h"
#include "window/QueueKeys.h"
#include "window/SurfaceMouse.h"
#include "window/TaskListWatcher.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <string_view>

namespace murvel {

QueueWindow::QueueWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), Platform_(platform),
      Controller_(std::make_unique<QueueController>(*this, platform.WorkingDirectory())) {
    QueueAccessible::Install();
    QueueLook::SetWindowFont(*this);
    // The strip stays on top while the user works elsewhere: its tips show there too.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    auto* mouse = new SurfaceMouse(*this, *Controller_, Platform_);
    connect(mouse, &SurfaceMouse::menuRequested, this, &QueueWindow::menuRequested);
    BuildControls();
    Keys_ = new QueueKeys(*this);
    Watcher_ = new TaskListWatcher(this);
    connect(Watcher_, &TaskListWatcher::changed, this,
            [this](const std::string& name) { Controller_->OnFolderEvent(name); });
    connect(Watcher_, &TaskListWatcher::quiet, this, [this] { Controller_->OnQuietAfterChange(); });
}

QueueWindow::~QueueWindow() = default;

void QueueWindow::BuildControls() {
    C_ = QueueControls::Build(*this);
    C_.NewTask->setValidator(
        new ByteLimitValidator(static_cast<int>(NEW_TASK_BOX_LIMIT), C_.NewTask));
    QueueController& c = *Controller_;
    connect(C_.Add, &QPushButton::clicked, this, [&c] { c.OnAdd(); });
    connect(C_.Del, &QPushButton::clicked, this, [&c] { c.OnDel(); });
    connect(C_.Skip, &QPushButton::clicked, this, [&c] { c.OnSkip(); });
    connect(C_.Apply, &QPushButton::clicked, this, [&c] { c.OnApply(); });
    // Only the user's choice reaches the controller (the list's own selection from ShowQueue
    // does not), and every choice does, the item already shown included.
    connect(C_.NextList, &QComboBox::activated, this, [&c](int index) { c.OnChoose(index); });
    for (Arrow arrow :
         {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings, Arrow::CloseSettings})
        connect(C_.ArrowOf(arrow), &ArrowLabel::clicked, this, [&c, arrow] { c.OnArrow(arrow); });
}

void QueueWindow::OnInitDialog() {
    setWindowIcon(QueueLook::MainIcon());
    // No frame, above other windows, no taskbar button or task-switcher entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QueueLook::SetNowFont(*this, *C_.NowText);
    Controller_->Start();
}

int QueueWindow::ControlId(const QWidget* control) const {
    for (int id = IDC_ADD; id <= IDC_NOW_LABEL; ++id) {
        if (control != nullptr && C_.ById(id) == control)
            return id;
    }
    return IDC_STATIC;
}

void QueueWindow::ShowQueue(const QueueView& view) {
    C_.NextList->clear();
    for (int i = 0; i < view.OtherCount(); ++i)
        C_.NextList->addItem(FromSystemBytes(view.Others[static_cast<std::size_t>(i)]));
    C_.NextList->setCurrentIndex(view.OtherCount() > 0 ? 0 : -1);
    C_.NowText->setText(FromSystemBytes(view.DisplayText));
    C_.Count->setText(QString::number(view.Count));
    // A screen reader reads these after the controls' names.
    C_.NowText->setAccessibleDescription(C_.NowText->text());
    C_.Count->setAccessibleDescription(C_.Count->text());
}

void QueueWindow::ShowTips(const QueueTips& tips) {
    CurrentTip_ = QString::fromStdString(tips.Current);
    const QString tray = QString::fromStdString(tips.Tray);
    if (tray == TrayTip_)
        return;
    TrayTip_ = tray;
    emit trayTipChanged(TrayTip_);
}

void QueueWindow::ShowFailures(const FailureSignView& sign) {
    Sign_.Show(*this, *C_.Count, sign);
}

QLineEdit* QueueWindow::Box(SettingsBox box) const {
    QLineEdit* const boxes[] = {C_.ColorR, C_.Alpha, C_.ColorB, C_.ColorG,
                                C_.NewTask}; // by SettingsBox
    return boxes[static_cast<int>(box)];
}

void QueueWindow::ShowSettings(const Settings& settings) {
    C_.ColorR->setText(QString::number(settings.Color_R));
    C_.ColorG->setText(QString::number(settings.Color_G));
    C_.ColorB->setText(QString::number(settings.Color_B));
    C_.Alpha->setText(QString::number(settings.Transparent));
}

void QueueWindow::ClearNewTask() {
    C_.NewTask->clear();
}

std::string QueueWindow::BoxText(SettingsBox box) const {
    return ToSystemBytes(Box(box)->text());
}

void QueueWindow::FocusBox(SettingsBox box, bool selectAll) {
    Box(box)->setFocus();
    if (selectAll)
        Box(box)->selectAll();
}

void QueueWindow::FocusWindow() {
    setFocus();
    View_.KeepFocusInView();
}

void QueueWindow::OpenList() {
    C_.NextList->setFocus();
    C_.NextList->showPopup();
}

void QueueWindow::SetLook(Rgb background, int opacity) {
    Look_.MakeBackgroundBrush(background);
    Look_.Colour(*this);
    Platform_.SetOpacity(*this, opacity);
    repaint();
}

std::vector<ScreenArea> QueueWindow::Screens() const {
    std::vector<ScreenArea> screens;
    const auto rect = [](const QRect& r) {
        return ScreenRect{r.x(), r.y(), r.width(), r.height()};
    };
    QList<QScreen*> all = QGuiApplication::screens();
    all.removeAll(QGuiApplication::primaryScreen());
    all.prepend(QGuiApplication::primaryScreen());
    for (const QScreen* screen : all) {
        if (screen != nullptr)
            screens.push_back({rect(screen->geometry()), rect(screen->availableGeometry())});
    }
    return screens;
}

ScreenPoint QueueWindow::ToDevicePoint(ScreenPoint point) const {
    return DevicePixels::ToDevice(point);
}

ScreenPoint QueueWindow::FromDevicePoint(ScreenPoint device) const {
    return DevicePixels::FromDevice(device);
}

void QueueWindow::Notice(const std::string& text, NoticeKind kind) {
    ShowNotice(this, QString::fromStdString(text),
               kind == NoticeKind::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
}

bool QueueWindow::AskToEnd(const std::string& text) {
    return FailureSign::AskToEnd(this, QString::fromStdString(text));
}

std::optional<std::string> QueueWindow::Open(const std::filesystem::path& path) {
    if (Platform_.OpenFile(path))
        return std::nullopt;
    return std::string(NO_DEFAULT_HANDLER);
}

void QueueWindow::ShowAbout(const std::filesystem::path& folder) {
    AboutBox about(Platform_, folder, this);
    about.exec();
}

void QueueWindow::SetShown(bool shown) {
    if (!shown) {
        hide();
        return;
    }
    // The window manager forgets the states of hidden windows.
    Platform_.KeepOffTaskbar(*this);
    Platform_.KeepOnAllDesktops(*this);
    show();
    Platform_.KeepOffTaskbar(*this);
    Platform_.KeepOnAllDesktops(*this);
    BringForward();
}

void QueueWindow::BringForward() {
    raise();
    activateWindow();
}

void QueueWindow::Watch(const std::filesystem::path& folder) {
    Watcher_->Watch(folder);
}

void QueueWindow::StartQuietWait(int milliseconds) {
    Watcher_->StartQuietWait(milliseconds);
}

void QueueWindow::Close() {
    emit ending();
    hide();
    emit finished();
}

bool QueueWindow::event(QEvent* event) {
    // The current task's label lets the mouse through to the window, so the window shows its
    // tip; elsewhere the window's own tip (the failure sign's) stays.
    if (event->type() == QEvent::ToolTip && !CurrentTip_.isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QRect now = C_.NowText->geometry();
        if (C_.NowText->isVisible() && now.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), PlainTip(CurrentTip_), this, now);
            return true;
        }
    }
    return QWidget::event(event);
}

void QueueWindow::keyPressEvent(QKeyEvent* event) {
    if (!Keys_->Unclaimed(event->key()))
        QWidget::keyPressEvent(event);
}

void QueueWindow::closeEvent(QCloseEvent* event) {
    if (Controller_->EndRun())
        event->accept();
    else
        event->ignore();
}

void QueueWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QueueLook::PaintEdge(painter, rect());
    Sign_.Paint(painter, rect());
}

} // namespace murvel
