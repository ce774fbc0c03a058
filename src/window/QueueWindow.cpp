#include "window/QueueWindow.h"

#include "controller/SettingsExchange.h"
#include "platform/Platform.h"
#include "queue/NewTaskText.h"
#include "session/SessionReport.h"
#include "window/ArrowLabel.h"
#include "window/ByteLimitValidator.h"
#include "window/LocalText.h"
#include "window/Notices.h"
#include "window/QueueKeys.h"
#include "window/SurfaceMouse.h"
#include "window/TaskListWatcher.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <string_view>
#include <utility>

namespace murvel {

QueueWindow::QueueWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), Platform_(platform),
      Session_(std::make_unique<QueueSession>(platform.WorkingDirectory())) {
    QueueLook::SetWindowFont(*this);
    Mouse_ = new SurfaceMouse(*this, Platform_);
    connect(Mouse_, &SurfaceMouse::foldRequested, this, &QueueWindow::OnLButtonDblClk);
    connect(Mouse_, &SurfaceMouse::menuRequested, this, &QueueWindow::menuRequested);
    // Where the user drags the window is its place from now on.
    connect(Mouse_, &SurfaceMouse::moveStarted, this, [this] { View_.Settle(); });
    BuildControls();
    Keys_ = new QueueKeys(*this);
    Watcher_ = new TaskListWatcher(*Session_, this);
    connect(Watcher_, &TaskListWatcher::changed, this, [this] { Show(Session_->Sync()); });
}

QueueWindow::~QueueWindow() = default;

void QueueWindow::BuildControls() {
    C_ = QueueControls::Build(*this);
    C_.NewTask->setValidator(
        new ByteLimitValidator(static_cast<int>(NEW_TASK_BOX_LIMIT), C_.NewTask));

    connect(C_.Add, &QPushButton::clicked, this, &QueueWindow::OnAdd);
    connect(C_.Del, &QPushButton::clicked, this, &QueueWindow::OnDel);
    connect(C_.Skip, &QPushButton::clicked, this, &QueueWindow::OnSkip);
    connect(C_.Apply, &QPushButton::clicked, this, &QueueWindow::OnApply);
    // Only the user's choice reaches the handler (the list's own selection from ShowView does
    // not), and every choice does, the item already shown included.
    connect(C_.NextList, &QComboBox::activated, this, &QueueWindow::OnSelchangeNextList);
    using Handler = void (QueueWindow::*)();
    const std::pair<Arrow, Handler> arrows[] = {
        {Arrow::OpenEntry, &QueueWindow::OnOpenEntry},
        {Arrow::CloseEntry, &QueueWindow::OnCloseEntry},
        {Arrow::OpenSettings, &QueueWindow::OnOpenSettings},
        {Arrow::CloseSettings, &QueueWindow::OnCloseSettings}};
    for (const auto& [arrow, handler] : arrows) {
        connect(C_.ArrowOf(arrow), &ArrowLabel::clicked, this, handler);
        connect(C_.ArrowOf(arrow), &ArrowLabel::clicked, Mouse_, &SurfaceMouse::ArrowClicked);
    }
    // Enter in the new-task box adds; Enter in a settings box applies.
    connect(C_.NewTask, &QLineEdit::returnPressed, this, &QueueWindow::OnAdd);
    for (QLineEdit* box : {C_.ColorR, C_.ColorG, C_.ColorB, C_.Alpha})
        connect(box, &QLineEdit::returnPressed, this, &QueueWindow::OnApply);
}

QWidget* QueueWindow::Control(int id) const {
    return C_.ById(id);
}

void QueueWindow::OnInitDialog() {
    UpdateData(false);
    setWindowIcon(QueueLook::MainIcon());
    // No frame, above other windows, no taskbar button or task-switcher entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Session_->LoadSettings(Settings_);
    MakeBackgroundBrush();
    OnCtlColor();
    // A stored opacity below the lowest Apply gives would leave the window unreachable.
    SetOpacity(AppliedOpacity(Settings_.Transparent));
    PlaceWindow();
    QueueLook::SetNowFont(*this, *C_.NowText);
    Session_->Start();
    Watcher_->Watch();
    ShowView();
    ShowFailures();
    UpdateData(false);
    // Keys go to the window itself until the user picks a control in view.
    setFocus();
    View_.KeepFocusInView();
}

bool QueueWindow::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        Exchange_.Show(Settings_, NewTaskText_);
        return true;
    }
    return Exchange_.Take(Settings_, NewTaskText_, this);
}

void QueueWindow::ShowView() {
    const QueueView view = Session_->ComputeView();
    C_.NextList->clear();
    for (int i = 0; i < view.OtherCount(); ++i) {
        const std::string_view text = view.Others[static_cast<std::size_t>(i)];
        // The raw bytes go with the item so that the choice matches the slot exactly.
        C_.NextList->addItem(FromSystemBytes(text), ByteArrayOf(text));
    }
    C_.NextList->setCurrentIndex(view.OtherCount() > 0 ? 0 : -1);
    C_.NowText->setText(FromSystemBytes(view.DisplayText));
    C_.Count->setText(QString::number(view.Count));
}

void QueueWindow::OnAdd() {
    const std::string text = NewTaskText(ToSystemBytes(C_.NewTask->text()));
    const CommandOutcome outcome = Session_->Add(text);
    if (!text.empty() && !outcome.QueueFull)
        C_.NewTask->clear();
    Show(outcome);
    if (outcome.QueueFull) { // the typing stays in the box so that nothing the user wrote is lost
        ShowNotice(this, QStringLiteral("最大数登録されています。"), QMessageBox::NoIcon);
        // The notice ran its own loop: an outside edit saved meanwhile is loaded now.
        Show(Session_->Sync());
    }
}

void QueueWindow::OnDel() {
    const std::string shown = Session_->CurrentText();
    if (shown.empty())
        return;
    Show(Session_->Del(shown));
}

void QueueWindow::OnSkip() {
    Show(Session_->Skip());
}

void QueueWindow::OnSelchangeNextList(int index) {
    if (index < 0)
        return;
    const QByteArray text = C_.NextList->itemData(index).toByteArray();
    Show(Session_->Select({text.constData(), static_cast<std::size_t>(text.size())}));
    WriteSettings();
}

void QueueWindow::Show(const CommandOutcome& outcome) {
    if (outcome.ViewChanged)
        ShowView();
    ShowFailures();
}

void QueueWindow::ShowFailures() {
    Sign_.Show(*this, *C_.Count, FailureLines(*Session_));
}

void QueueWindow::PlaceWindow() {
    View_.Place(QPoint(Settings_.Left, Settings_.Top), Settings_.Square != 0);
}

void QueueWindow::Apply(const ModeChange& change) {
    View_.Apply(change, [this] { WriteSettings(); });
}

void QueueWindow::OnOpenEntry() {
    Apply(View_.Modes().Click(Arrow::OpenEntry));
}

void QueueWindow::OnCloseEntry() {
    Apply(View_.Modes().Click(Arrow::CloseEntry));
}

void QueueWindow::OnOpenSettings() {
    Apply(View_.Modes().Click(Arrow::OpenSettings));
}

void QueueWindow::OnCloseSettings() {
    Apply(View_.Modes().Click(Arrow::CloseSettings));
}

void QueueWindow::OnLButtonDblClk() {
    const ModeChange change = View_.Modes().ToggleFold();
    Settings_.Square = View_.Modes().Folded() ? 1 : 0;
    Apply(change);
}

void QueueWindow::MakeBackgroundBrush() {
    Look_.MakeBackgroundBrush(Settings_);
}

void QueueWindow::SetOpacity(int alpha) {
    Platform_.SetOpacity(*this, alpha & 0xFF);
}

void QueueWindow::OnCtlColor() {
    Look_.Colour(*this);
}

void QueueWindow::OnApply() {
    if (!UpdateData(true))
        return;
    SetOpacity(AppliedOpacity(Settings_.Transparent));
    MakeBackgroundBrush();
    OnCtlColor();
    repaint();
    WriteSettings();
}

void QueueWindow::WriteSettings() {
    const QPoint corner = frameGeometry().topLeft();
    Session_->SaveSettings(Settings_, corner.x(), corner.y());
    ShowFailures();
}

void QueueWindow::OnCancel() {
    EndRun();
}

bool QueueWindow::EndRun() {
    if (Ended_)
        return true;
    if (!MayEnd())
        return false;
    Ended_ = true;
    emit ending();
    hide();
    emit finished();
    return true;
}

// A list that could not be saved is tried once more; if that fails too, the user decides.
bool QueueWindow::MayEnd() {
    if (!Session_->HasUnsaved())
        return true;
    Show(Session_->Sync());
    if (!Session_->HasUnsaved())
        return true;
    return FailureSign::AskToEnd(this, QString::fromStdString(UnsavedWarning(*Session_)));
}

void QueueWindow::keyPressEvent(QKeyEvent* event) {
    if (!Keys_->Unclaimed(event->key()))
        QWidget::keyPressEvent(event);
}

void QueueWindow::closeEvent(QCloseEvent* event) {
    if (EndRun())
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
