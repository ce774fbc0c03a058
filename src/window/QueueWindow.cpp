#include "window/QueueWindow.h"

#include "platform/Platform.h"
#include "queue/NewTaskText.h"
#include "queue/SessionReport.h"
#include "queue/TaskListFile.h"
#include "window/ArrowLabel.h"
#include "window/ByteLimitValidator.h"
#include "window/QueueKeys.h"
#include "window/SettingsExchange.h"
#include "window/SurfaceMouse.h"
#include "window/TaskListWatcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <string_view>

namespace murvel {

namespace {

constexpr int LOWEST_APPLIED_OPACITY = 50;
constexpr int NEW_TASK_LIMIT = 512; // bytes the entry box holds

const QStringList& GothicFamilies() {
    static const QStringList families = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),      QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("IPAGothic"),       QStringLiteral("VL PGothic")};
    return families;
}

std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString FromBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

constexpr Arrow ALL_ARROWS[] = {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings,
                                Arrow::CloseSettings};

} // namespace

QueueWindow::QueueWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), Platform_(platform),
      Session_(std::make_unique<QueueSession>(platform.WorkingDirectory())),
      MainIcon_(QIcon(QStringLiteral(":/murvel/murvel-32.png"))) {
    MainIcon_.addFile(QStringLiteral(":/murvel/murvel-16.png"));
    QFont font;
    font.setFamilies(GothicFamilies());
    font.setPointSize(9);
    setFont(font);
    Mouse_ = new SurfaceMouse(*this, Platform_);
    connect(Mouse_, &SurfaceMouse::foldRequested, this, &QueueWindow::OnLButtonDblClk);
    connect(Mouse_, &SurfaceMouse::menuRequested, this, &QueueWindow::menuRequested);
    // Where the user drags the window is its place from now on.
    connect(Mouse_, &SurfaceMouse::moveStarted, this, [this] { View_.Settle(); });
    BuildControls();
    new QueueKeys(*this);
    Watcher_ = new TaskListWatcher(this);
    connect(Watcher_, &TaskListWatcher::changed, this, &QueueWindow::OnFolderChanged);
}

QueueWindow::~QueueWindow() = default;

void QueueWindow::BuildControls() {
    C_ = QueueControls::Build(*this);
    C_.NewTask->setValidator(new ByteLimitValidator(NEW_TASK_LIMIT, C_.NewTask));

    connect(C_.Add, &QPushButton::clicked, this, &QueueWindow::OnAdd);
    connect(C_.Del, &QPushButton::clicked, this, &QueueWindow::OnDel);
    connect(C_.Skip, &QPushButton::clicked, this, &QueueWindow::OnSkip);
    connect(C_.Apply, &QPushButton::clicked, this, &QueueWindow::OnApply);
    // Only the user's choice reaches the handler (the list's own selection from ShowView does
    // not), and every choice does, the item already shown included.
    connect(C_.NextList, &QComboBox::activated, this, &QueueWindow::OnSelchangeNextList);
    connect(C_.ArrowOf(Arrow::OpenEntry), &ArrowLabel::clicked, this, &QueueWindow::OnOpenEntry);
    connect(C_.ArrowOf(Arrow::CloseEntry), &ArrowLabel::clicked, this, &QueueWindow::OnCloseEntry);
    connect(C_.ArrowOf(Arrow::OpenSettings), &ArrowLabel::clicked, this,
            &QueueWindow::OnOpenSettings);
    connect(C_.ArrowOf(Arrow::CloseSettings), &ArrowLabel::clicked, this,
            &QueueWindow::OnCloseSettings);
    for (Arrow arrow : ALL_ARROWS)
        connect(C_.ArrowOf(arrow), &ArrowLabel::clicked, Mouse_, &SurfaceMouse::ArrowClicked);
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
    setWindowIcon(MainIcon_);
    // No frame, above other windows, no taskbar button or task-switcher entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    Session_->LoadSettings(Settings_);
    MakeBackgroundBrush();
    OnCtlColor();
    // A stored opacity below the lowest Apply gives would leave the window unreachable.
    SetOpacity(std::max(Settings_.Transparent & 0xFF, LOWEST_APPLIED_OPACITY));
    PlaceWindow();
    NowFont_ = font();
    NowFont_.setFamilies(GothicFamilies());
    NowFont_.setPixelSize(24);
    NowFont_.setWeight(QFont::Normal);
    C_.NowText->setFont(NowFont_);
    Session_->Start();
    WatchTaskList();
    ShowView();
    ShowFailures();
    UpdateData(false);
    // Keys go to the window itself until the user picks a control in view.
    setFocus();
    View_.KeepFocusInView();
}

bool QueueWindow::UpdateData(bool saveAndValidate) {
    if (!saveAndValidate) {
        C_.ColorR->setText(QString::number(Settings_.Color_R));
        C_.ColorG->setText(QString::number(Settings_.Color_G));
        C_.ColorB->setText(QString::number(Settings_.Color_B));
        C_.Alpha->setText(QString::number(Settings_.Transparent));
        C_.NewTask->setText(FromBytes(NewTaskText_));
        return true;
    }
    const QByteArray red = C_.ColorR->text().toLocal8Bit();
    const QByteArray green = C_.ColorG->text().toLocal8Bit();
    const QByteArray blue = C_.ColorB->text().toLocal8Bit();
    const QByteArray alpha = C_.Alpha->text().toLocal8Bit();
    const ExchangeResult result =
        ExchangeSettings(Settings_, {Bytes(red), Bytes(green), Bytes(blue), Bytes(alpha)});
    Settings_ = result.Taken;
    if (result.Refusal) {
        QLineEdit* const boxes[] = {C_.ColorR, C_.Alpha, C_.ColorB, C_.ColorG};
        return ExchangeFailed(boxes[static_cast<int>(result.Refusal->Box)],
                              QString::fromStdString(result.Refusal->Message));
    }
    NewTaskText_ = C_.NewTask->text().toLocal8Bit().toStdString();
    if (NewTaskText_.size() > static_cast<std::size_t>(NEW_TASK_LIMIT))
        return ExchangeFailed(C_.NewTask, QStringLiteral("512 文字以内で入力してください。"));
    return true;
}

bool QueueWindow::ExchangeFailed(QLineEdit* box, const QString& message) {
    ShowMessage(message, QMessageBox::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}

void QueueWindow::ShowMessage(const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, this);
    box.exec();
}

void QueueWindow::ShowView() {
    const QueueView view = Session_->ComputeView();
    C_.NextList->clear();
    for (int i = 0; i < view.OtherCount(); ++i) {
        const std::string_view text = view.Others[static_cast<std::size_t>(i)];
        // The raw bytes go with the item so that the choice matches the slot exactly.
        C_.NextList->addItem(FromBytes(text),
                             QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    C_.NextList->setCurrentIndex(view.OtherCount() > 0 ? 0 : -1);
    C_.NowText->setText(FromBytes(view.DisplayText));
    C_.Count->setText(QString::number(view.Count));
}

void QueueWindow::OnAdd() {
    const std::string text = NewTaskText(Bytes(C_.NewTask->text().toLocal8Bit()));
    const CommandOutcome outcome = Session_->Add(text);
    if (!text.empty() && !outcome.QueueFull)
        C_.NewTask->clear();
    Show(outcome);
    if (outcome.QueueFull) { // the typing stays in the box so that nothing the user wrote is lost
        ShowMessage(QStringLiteral("最大数登録されています。"), QMessageBox::NoIcon);
        // The notice ran its own loop: an outside edit saved meanwhile is loaded now.
        Show(Session_->Sync());
    }
}

void QueueWindow::OnDel() {
    const std::string shown(Session_->Queue().SlotText(Session_->Queue().Current()));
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
    Show(Session_->Select(Bytes(text)));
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

void QueueWindow::OnFolderChanged() {
    WatchTaskList();
    // Our own saves change nothing the session has not seen: they cost one stat, not a read.
    if (Session_->NeedsSync())
        Show(Session_->Sync());
}

void QueueWindow::WatchTaskList() {
    Watcher_->Watch(Session_->Folder().CurrentPath(), FolderFile(TASK_LIST_FILE));
}

std::filesystem::path QueueWindow::FolderPath() const {
    return Session_->Folder().CurrentPath();
}

std::filesystem::path QueueWindow::FolderFile(std::string_view name) const {
    return FolderPath() / std::string(name);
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
    BackgroundBrush_ = QBrush(
        QColor(Settings_.Color_R & 0xFF, Settings_.Color_G & 0xFF, Settings_.Color_B & 0xFF));
}

void QueueWindow::SetOpacity(int alpha) {
    Platform_.SetOpacity(*this, alpha & 0xFF);
}

void QueueWindow::OnCtlColor() {
    // The window and the edit boxes take the background colour; texts are black on it.
    QPalette colours = palette();
    const QColor background = BackgroundBrush_.color();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::ButtonText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
}

void QueueWindow::OnApply() {
    if (!UpdateData(true))
        return;
    SetOpacity(std::max(Settings_.Transparent, LOWEST_APPLIED_OPACITY));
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

void QueueWindow::BeginMenu() {
    // The menu closes when clicked away only once the window is active; whether it was
    // before tells 表示 what to do.
    ActiveBeforeMenu_ = isActiveWindow();
    if (isVisible())
        activateWindow();
}

void QueueWindow::EndMenu() {
    ActiveBeforeMenu_.reset();
}

void QueueWindow::OnShowCommand() {
    // Shown but not in front (covered, or another window has the keys): bring it forward
    // rather than hide what the user is looking for.
    const bool active = ActiveBeforeMenu_.value_or(isActiveWindow());
    if (isVisible() && !active) {
        raise();
        activateWindow();
        return;
    }
    ToggleShown();
}

void QueueWindow::ToggleShown() {
    if (isVisible()) {
        hide();
    } else {
        // The window manager forgets the states of hidden windows.
        Platform_.KeepOffTaskbar(*this);
        Platform_.KeepOnAllDesktops(*this);
        show();
        Platform_.KeepOffTaskbar(*this);
        Platform_.KeepOnAllDesktops(*this);
        raise();
        activateWindow();
    }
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
    switch (event->key()) {
    case Qt::Key_Escape:
        OnCancel();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the focused push button and never ends the program.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void QueueWindow::closeEvent(QCloseEvent* event) {
    if (EndRun())
        event->accept();
    else
        event->ignore();
}

void QueueWindow::paintEvent(QPaintEvent*) {
    // The thin sunken edge around the window.
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    Sign_.Paint(painter, rect());
}

} // namespace murvel
