#include "window/QueueWindow.h"

#include "about/AboutBox.h"
#include "platform/PathText.h"
#include "platform/Platform.h"
#include "queue/CompletionLog.h"
#include "queue/FailureText.h"
#include "queue/NewTaskText.h"
#include "queue/TaskListFile.h"
#include "tray/TrayCommands.h"
#include "tray/TrayIcon.h"
#include "window/ArrowLabel.h"
#include "window/ByteLimitValidator.h"
#include "window/ExchangeInt.h"
#include "window/QueueKeys.h"
#include "window/QueueTemplate.h"
#include "window/TaskListWatcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>

namespace murvel {

namespace {

constexpr int SQUARE_SIZE = 30;
constexpr int WINDOW_WIDTH = 420;
constexpr int COMPACT_HEIGHT = 72;
constexpr int ENTRY_HEIGHT = 115;
constexpr int SETTINGS_HEIGHT = 150;
constexpr int LOWEST_APPLIED_OPACITY = 50;
constexpr int NEW_TASK_LIMIT = 512; // bytes the entry box holds

const QStringList& GothicFamilies() {
    static const QStringList families = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),      QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("IPAGothic"),       QStringLiteral("VL PGothic")};
    return families;
}

int UnitsToX(int units) {
    return WINDOW_EDGE + static_cast<int>(std::lround(units * PIXELS_PER_UNIT_X));
}
int UnitsToY(int units) {
    return WINDOW_EDGE + static_cast<int>(std::lround(units * PIXELS_PER_UNIT_Y));
}
int UnitsToWidth(int units) {
    return static_cast<int>(std::lround(units * PIXELS_PER_UNIT_X));
}
int UnitsToHeight(int units) {
    return static_cast<int>(std::lround(units * PIXELS_PER_UNIT_Y));
}

std::string_view Bytes(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString FromBytes(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The template was laid out for a narrower face than the gothic fonts found here: a label
// whose text would be cut is set a little narrower instead.
void FitText(QLabel& label) {
    const int needed = label.fontMetrics().horizontalAdvance(label.text());
    const int room = label.contentsRect().width();
    if (needed <= room || needed == 0)
        return;
    QFont narrower = label.font();
    narrower.setStretch(std::max(70, room * 100 / needed));
    label.setFont(narrower);
}

const QColor FAILURE_RED(220, 0, 0);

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
    BuildControls();
    Tray_ = std::make_unique<TrayIcon>(MainIcon_);
    connect(Tray_.get(), &TrayIcon::doubleClicked, this, &QueueWindow::ToggleShown);
    // Queued: the menu's loop must not run inside the icon's own mouse handler, since the exit
    // command removes the icon while that handler would still be on the stack.
    connect(
        Tray_.get(), &TrayIcon::menuRequested, this,
        [this] { PopupTrayMenu(Platform_.CursorPos()); }, Qt::QueuedConnection);
    connect(Tray_.get(), &TrayIcon::commandChosen, this, &QueueWindow::OnTrayCommand);

    new QueueKeys(*this);
    Watcher_ = new TaskListWatcher(this);
    connect(Watcher_, &TaskListWatcher::changed, this, &QueueWindow::OnFolderChanged);
}

QueueWindow::~QueueWindow() {
    Tray_->Remove();
}

void QueueWindow::BuildControls() {
    QGroupBox* group = nullptr;
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        const QString text = QString::fromUtf8(row.Text);
        QWidget* widget = nullptr;
        switch (row.Kind) {
        case ControlKind::Label:
        case ControlKind::BorderLabel: {
            auto* label = new QLabel(text, this);
            if (row.Kind == ControlKind::BorderLabel) {
                label->setFrameShape(QFrame::Box);
                label->setLineWidth(1);
            }
            // Plain texts belong to the window surface: presses go through to the window.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = label;
            break;
        }
        case ControlKind::GroupBox:
            group = new QGroupBox(text, this);
            group->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget = group;
            break;
        case ControlKind::Button: {
            auto* button = new QPushButton(text, this);
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case ControlKind::Edit:
            widget = new QLineEdit(this);
            break;
        case ControlKind::DropList: {
            auto* list = new QComboBox(this);
            list->setEditable(false);
            list->setMaxVisibleItems(std::max(1, UnitsToHeight(row.Height) / 16));
            widget = list;
            break;
        }
        case ControlKind::Arrow:
            widget = new ArrowLabel(text, this);
            break;
        }
        const int height = row.Kind == ControlKind::DropList ? DROP_LIST_CLOSED_HEIGHT : row.Height;
        widget->setGeometry(UnitsToX(row.X), UnitsToY(row.Y), UnitsToWidth(row.Width),
                            UnitsToHeight(height));
        if (row.Kind == ControlKind::Label)
            FitText(*static_cast<QLabel*>(widget));
        if (row.Id != IDC_STATIC) {
            widget->setObjectName(QString::fromLatin1(row.Name));
            Controls_[static_cast<std::size_t>(row.Id - IDC_ADD)] = widget;
        }
    }
    // The frame lies under the controls it surrounds.
    if (group)
        group->lower();

    NowText_ = qobject_cast<QLabel*>(Control(IDC_NOW_TEXT));
    NowLabel_ = qobject_cast<QLabel*>(Control(IDC_NOW_LABEL));
    Count_ = qobject_cast<QLabel*>(Control(IDC_COUNT));
    NextList_ = qobject_cast<QComboBox*>(Control(IDC_NEXT_LIST));
    NewTask_ = qobject_cast<QLineEdit*>(Control(IDC_NEW_TASK));
    ColorR_ = qobject_cast<QLineEdit*>(Control(IDC_COLOR_R));
    ColorG_ = qobject_cast<QLineEdit*>(Control(IDC_COLOR_G));
    ColorB_ = qobject_cast<QLineEdit*>(Control(IDC_COLOR_B));
    Alpha_ = qobject_cast<QLineEdit*>(Control(IDC_ALPHA));
    OpenEntry_ = Control(IDC_OPEN_ENTRY);
    CloseEntry_ = Control(IDC_CLOSE_ENTRY);
    OpenSettings_ = Control(IDC_OPEN_SETTINGS);
    CloseSettings_ = Control(IDC_CLOSE_SETTINGS);

    NewTask_->setValidator(new ByteLimitValidator(NEW_TASK_LIMIT, NewTask_));

    const auto button = [this](int id) { return qobject_cast<QPushButton*>(Control(id)); };
    connect(button(IDC_ADD), &QPushButton::clicked, this, &QueueWindow::OnAdd);
    connect(button(IDC_DEL), &QPushButton::clicked, this, &QueueWindow::OnDel);
    connect(button(IDC_SKIP), &QPushButton::clicked, this, &QueueWindow::OnSkip);
    connect(button(IDC_APPLY), &QPushButton::clicked, this, &QueueWindow::OnApply);
    // Only the user's choice reaches the handler (the list's own selection from ShowView does
    // not), and every choice does, the item already shown included.
    connect(NextList_, &QComboBox::activated, this, &QueueWindow::OnSelchangeNextList);
    const auto arrow = [this](int id) { return static_cast<ArrowLabel*>(Control(id)); };
    connect(arrow(IDC_OPEN_ENTRY), &ArrowLabel::clicked, this, &QueueWindow::OnOpenEntry);
    connect(arrow(IDC_CLOSE_ENTRY), &ArrowLabel::clicked, this, &QueueWindow::OnCloseEntry);
    connect(arrow(IDC_OPEN_SETTINGS), &ArrowLabel::clicked, this, &QueueWindow::OnOpenSettings);
    connect(arrow(IDC_CLOSE_SETTINGS), &ArrowLabel::clicked, this, &QueueWindow::OnCloseSettings);
    for (int id : {IDC_OPEN_ENTRY, IDC_CLOSE_ENTRY, IDC_OPEN_SETTINGS, IDC_CLOSE_SETTINGS})
        connect(arrow(id), &ArrowLabel::clicked, this, [this] { SurfacePresses_ = 0; });
    // Enter in the new-task box adds; Enter in a settings box applies.
    connect(NewTask_, &QLineEdit::returnPressed, this, &QueueWindow::OnAdd);
    for (QLineEdit* box : {ColorR_, ColorG_, ColorB_, Alpha_})
        connect(box, &QLineEdit::returnPressed, this, &QueueWindow::OnApply);
}

QWidget* QueueWindow::Control(int id) const {
    const int index = id - IDC_ADD;
    if (index < 0 || index >= static_cast<int>(Controls_.size()))
        return nullptr;
    return Controls_[static_cast<std::size_t>(index)];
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
    NowText_->setFont(NowFont_);
    AddTrayIcon();
    OpenEntry_->show();
    Session_->Start();
    WatchTaskList();
    ShowView();
    ShowFailures();
    UpdateData(false);
    Control(IDC_ADD)->setFocus();
}

bool QueueWindow::UpdateData(bool saveAndValidate) {
    struct Row {
        QLineEdit* Box;
        std::int32_t Settings::*Field;
        bool ByteRange;
    };
    const Row rows[] = {{ColorR_, &Settings::Color_R, true},
                        {Alpha_, &Settings::Transparent, true},
                        {ColorB_, &Settings::Color_B, false},
                        {ColorG_, &Settings::Color_G, true}};
    if (!saveAndValidate) {
        for (const Row& row : rows)
            row.Box->setText(QString::number(Settings_.*row.Field));
        NewTask_->setText(FromBytes(NewTaskText_));
        return true;
    }
    for (const Row& row : rows) {
        const QByteArray text = row.Box->text().toLocal8Bit();
        const auto value = ParseExchangeInt(Bytes(text));
        if (!value)
            return ExchangeFailed(row.Box, QStringLiteral("整数を入力してください。"));
        Settings_.*row.Field = *value; // stored before the range check, as the exchange does
        if (row.ByteRange && (*value < 0 || *value > 255))
            return ExchangeFailed(row.Box,
                                  QStringLiteral("0 から 255 までの整数を入力してください。"));
    }
    NewTaskText_ = NewTask_->text().toLocal8Bit().toStdString();
    if (NewTaskText_.size() > static_cast<std::size_t>(NEW_TASK_LIMIT))
        return ExchangeFailed(NewTask_, QStringLiteral("512 文字以内で入力してください。"));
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
    NextList_->clear();
    for (int i = 0; i < view.OtherCount(); ++i) {
        const std::string_view text = view.Others[static_cast<std::size_t>(i)];
        // The raw bytes go with the item so that the choice matches the slot exactly.
        NextList_->addItem(FromBytes(text),
                           QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    NextList_->setCurrentIndex(view.OtherCount() > 0 ? 0 : -1);
    NowText_->setText(FromBytes(view.DisplayText));
    Count_->setText(QString::number(view.Count));
}

void QueueWindow::OnAdd() {
    const std::string text = NewTaskText(Bytes(NewTask_->text().toLocal8Bit()));
    const CommandOutcome outcome = Session_->Add(text);
    if (!text.empty() && !outcome.QueueFull)
        NewTask_->clear();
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
    const QByteArray text = NextList_->itemData(index).toByteArray();
    Show(Session_->Select(Bytes(text)));
    WriteSettings();
}

void QueueWindow::Show(const CommandOutcome& outcome) {
    if (outcome.ViewChanged)
        ShowView();
    ShowFailures();
}

void QueueWindow::ShowFailures() {
    QStringList lines;
    for (const FileError& error : Session_->Failures())
        lines << QString::fromStdString(FailureText(error));
    const auto unsavedAdds = Session_->UnsavedTasks().size();
    const auto unsavedFinishes = Session_->UnsavedFinishes().size();
    if (unsavedAdds > 0)
        lines << QStringLiteral("保存されていないタスクが %1 件あります").arg(unsavedAdds);
    if (unsavedFinishes > 0)
        lines
            << QStringLiteral("完了したタスク %1 件がまだ一覧に残っています").arg(unsavedFinishes);
    const bool failed = !lines.isEmpty();
    const QString tip = lines.join(QLatin1Char('\n'));
    if (failed == FailureShown_ && toolTip() == tip)
        return;
    FailureShown_ = failed;
    // A sign that blocks nothing: the count in red, a red frame, and the reasons on hover.
    QPalette colours = Count_->palette();
    colours.setColor(QPalette::WindowText, failed ? FAILURE_RED : QColor(Qt::black));
    Count_->setPalette(colours);
    setToolTip(tip);
    Count_->setToolTip(tip);
    update();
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

std::filesystem::path QueueWindow::FolderFile(std::string_view name) const {
    return Session_->Folder().CurrentPath() / std::string(name);
}

void QueueWindow::PlaceWindow() {
    const QSize size = Settings_.Square == 0 ? QSize(WINDOW_WIDTH, COMPACT_HEIGHT)
                                             : QSize(SQUARE_SIZE, SQUARE_SIZE);
    QPoint corner(Settings_.Left, Settings_.Top);
    // A corner stored for a screen that is gone would leave the window out of reach.
    const QRect wanted(corner, size);
    const auto screens = QGuiApplication::screens();
    const bool seen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        return screen->geometry().intersects(wanted);
    });
    if (!seen && QGuiApplication::primaryScreen())
        corner = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
    move(corner);
    setFixedSize(WINDOW_WIDTH, COMPACT_HEIGHT);
    Platform_.KeepOffTaskbar(*this);
    show();
    Platform_.KeepOffTaskbar(*this);
    if (Settings_.Square == 0) {
        SizeWindow(WINDOW_WIDTH, COMPACT_HEIGHT);
        Folded_ = false;
        NowLabel_->show();
        OpenEntry_->show();
    } else {
        SizeWindow(SQUARE_SIZE, SQUARE_SIZE);
        Folded_ = true;
        NowLabel_->hide();
    }
}

void QueueWindow::SizeWindow(int width, int height) {
    setFixedSize(width, height); // keeps the top-left corner
    raise();
    activateWindow();
}

void QueueWindow::OnOpenEntry() {
    OpenEntry_->hide();
    CloseEntry_->show();
    OpenSettings_->show();
    SizeWindow(WINDOW_WIDTH, ENTRY_HEIGHT);
    NewTask_->setFocus();
    WriteSettings();
}

void QueueWindow::OnCloseEntry() {
    OpenEntry_->show();
    CloseEntry_->hide();
    SizeWindow(WINDOW_WIDTH, COMPACT_HEIGHT);
    WriteSettings();
}

void QueueWindow::OnOpenSettings() {
    OpenEntry_->hide();
    OpenSettings_->hide();
    CloseEntry_->hide();
    SizeWindow(WINDOW_WIDTH, SETTINGS_HEIGHT);
}

void QueueWindow::OnCloseSettings() {
    OpenEntry_->show();
    CloseEntry_->hide();
    OpenSettings_->hide();
    WriteSettings();
    SizeWindow(WINDOW_WIDTH, COMPACT_HEIGHT);
}

void QueueWindow::OnLButtonDblClk() {
    if (Folded_) {
        Folded_ = false;
        NowLabel_->show();
        SizeWindow(WINDOW_WIDTH, COMPACT_HEIGHT);
        OpenEntry_->show();
        Settings_.Square = 0;
    } else {
        Folded_ = true;
        NowLabel_->hide();
        SizeWindow(SQUARE_SIZE, SQUARE_SIZE);
        Settings_.Square = 1;
    }
    WriteSettings();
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

void QueueWindow::AddTrayIcon() {
    if (Platform_.TrayAvailable())
        Tray_->Add(Platform_.TrayReportsDoubleClicks());
}

void QueueWindow::PopupTrayMenu(const QPoint& pos) {
    if (isVisible())
        activateWindow();
    Tray_->PopupMenuAt(pos);
}

void QueueWindow::ToggleShown() {
    if (isVisible()) {
        hide();
    } else {
        Platform_.KeepOffTaskbar(*this); // the window manager forgets states of hidden windows
        show();
        Platform_.KeepOffTaskbar(*this);
        raise();
        activateWindow();
    }
}

void QueueWindow::OnTrayCommand(int id) {
    if (id < ID_TRAY_FIRST || id > ID_TRAY_LAST)
        return;
    WriteSettings();
    switch (id) {
    case ID_TRAY_SHOW:
        ToggleShown();
        break;
    case ID_TRAY_LIST:
        Platform_.OpenFile(FolderFile(TASK_LIST_FILE));
        break;
    case ID_TRAY_LOG:
        Platform_.OpenFile(FolderFile(COMPLETION_LOG_FILE));
        break;
    case ID_TRAY_HELP: {
        AboutBox about(Platform_, Session_->Folder().CurrentPath(), this);
        about.exec();
        break;
    }
    case ID_TRAY_EXIT:
        EndRun();
        break;
    default:
        break;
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
    Tray_->Remove();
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
    QString text =
        QStringLiteral("タスク一覧を保存できません。いま終了すると次の変更が失われます。");
    for (const std::string& task : Session_->UnsavedTasks())
        text += QStringLiteral("\n追加: ") + FromBytes(task);
    for (const std::string& task : Session_->UnsavedFinishes())
        text += QStringLiteral("\n完了 (一覧に残ります): ") + FromBytes(task);
    if (!Session_->Failures().empty())
        text += QStringLiteral("\n\n") +
                QString::fromStdString(FailureText(Session_->Failures().back()));
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, this);
    QPushButton* quit = box.addButton(QStringLiteral("終了する"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("戻る"), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == quit;
}

void QueueWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        PressPos_ = global;
        PressCorner_ = frameGeometry().topLeft();
        DragArmed_ = true;
        ++SurfacePresses_;
    } else if (event->button() == Qt::RightButton && !Platform_.TrayAvailable()) {
        // Without a notification area the menu is reached from the window itself.
        PopupTrayMenu(global);
    }
    event->accept();
}

void QueueWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (ManualMove_) {
        move(PressCorner_ + (global - PressPos_));
        return;
    }
    if (DragArmed_ && (global - PressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        DragArmed_ = false;
        // The window manager's own move; where there is none, follow the mouse ourselves.
        if (!windowHandle() || !windowHandle()->startSystemMove())
            ManualMove_ = true;
    }
}

void QueueWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        DragArmed_ = false;
        ManualMove_ = false;
    }
}

void QueueWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // An arrow hides itself or shrinks the window on its press, so the second click of a
    // double-click on it lands on the surface.
    if (event->button() == Qt::LeftButton && SurfacePresses_ > 0)
        OnLButtonDblClk();
    SurfacePresses_ = 0;
    event->accept();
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
    if (FailureShown_) {
        painter.setPen(QPen(FAILURE_RED, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

} // namespace murvel
