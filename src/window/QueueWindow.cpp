#include "window/QueueWindow.h"

#include "about/AboutBox.h"
#include "platform/PathText.h"
#include "platform/Platform.h"
#include "queue/CompletionLog.h"
#include "queue/TextCut.h"
#include "settings/SettingsFile.h"
#include "tray/TrayCommands.h"
#include "tray/TrayIcon.h"
#include "window/ArrowLabel.h"
#include "window/ByteLimitValidator.h"
#include "window/ExchangeInt.h"
#include "window/OpenFailureNotice.h"
#include "window/QueueTemplate.h"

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
constexpr int NEW_TASK_LIMIT = 512;           // bytes the entry box holds
constexpr int ADD_TAKES = NEW_TASK_LIMIT - 1; // bytes Add takes of it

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

QString WorkFile(const std::filesystem::path& dir, std::string_view name) {
    return PathText(dir / std::string(name));
}

} // namespace

QueueWindow::QueueWindow(Platform& platform, QWidget* parent)
    : QWidget(parent), Platform_(platform),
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

    WatchTimer_.setSingleShot(true);
    WatchTimer_.setInterval(100); // an editor's save comes as several events: take them as one
    connect(&Watcher_, &QFileSystemWatcher::directoryChanged, &WatchTimer_,
            qOverload<>(&QTimer::start));
    connect(&Watcher_, &QFileSystemWatcher::fileChanged, &WatchTimer_, qOverload<>(&QTimer::start));
    connect(&WatchTimer_, &QTimer::timeout, this, [this] {
        WatchTaskList();
        SyncTaskList();
    });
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
    WorkDir_ = Platform_.WorkingDirectory();
    LoadSettings(Settings_, WorkDir_);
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
    Queue_.Clear();
    OpenEntry_->show();
    LoadTaskList(Queue_, WorkDir_, &ListState_);
    WatchTaskList();
    ShowView();
    UpdateData(false);
    // Keys go to the window itself until the user picks a control in view.
    setFocus();
    KeepFocusInView();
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
    const QueueView view = Queue_.ComputeView();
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
    SyncTaskList();
    QByteArray entry = NewTask_->text().toLocal8Bit();
    // A pasted line break would split the task in the task list file, and a Ctrl-Z would end
    // the file there: each becomes a blank.
    for (char& byte : entry) {
        if (byte == '\n' || byte == '\r' || byte == '\x1a')
            byte = ' ';
    }
    const std::string_view text = CutToWholeChars(Bytes(entry), ADD_TAKES);
    if (!text.empty()) {
        if (Queue_.Add(text))
            NewTask_->clear();
        else { // the typing stays in the box so that nothing the user wrote is lost
            ShowMessage(QStringLiteral("最大数登録されています。"), QMessageBox::NoIcon);
            // The notice ran its own loop: an outside edit saved meanwhile is loaded before
            // the rewrite. The queue was not changed, so nothing of ours is lost by it.
            SyncTaskList();
        }
        ShowView();
    }
    SaveTasks();
}

void QueueWindow::OnDel() {
    const std::string shown(Queue_.SlotText(Queue_.Current()));
    if (shown.empty())
        return;
    // Act on what the user saw: an outside edit may have changed the current task.
    if (SyncTaskList() && Queue_.SlotText(Queue_.Current()) != shown)
        return;
    LogCompletion(Platform_.WorkingDirectory(), shown, std::time(nullptr));
    Queue_.RemoveAt(Queue_.Current());
    ShowView();
    SaveTasks();
}

void QueueWindow::OnSkip() {
    Queue_.Skip();
    ShowView();
}

void QueueWindow::OnSelchangeNextList(int index) {
    if (index < 0)
        return;
    const QByteArray text = NextList_->itemData(index).toByteArray();
    Queue_.SelectByText(Bytes(text));
    ShowView();
    WriteSettings();
}

void QueueWindow::SaveTasks() {
    SaveTaskList(Queue_, Platform_.WorkingDirectory(), &ListState_);
}

bool QueueWindow::SyncTaskList() {
    if (!TaskListChanged(WorkDir_, ListState_))
        return false;
    ReloadTaskList();
    return true;
}

void QueueWindow::ReloadTaskList() {
    const std::string current(Queue_.SlotText(Queue_.Current()));
    Queue_.Clear();
    LoadTaskList(Queue_, WorkDir_, &ListState_);
    if (!current.empty())
        Queue_.SelectByText(current);
    ShowView();
}

void QueueWindow::WatchTaskList() {
    // The folder tells of saves by rename; the file itself of saves in place.
    const QString dir = PathText(WorkDir_);
    const QString file = WorkFile(WorkDir_, TASK_LIST_FILE);
    if (!Watcher_.directories().contains(dir))
        Watcher_.addPath(dir);
    if (!Watcher_.files().contains(file) && QFileInfo::exists(file))
        Watcher_.addPath(file);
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
    Platform_.KeepOnAllDesktops(*this);
    show();
    Platform_.KeepOffTaskbar(*this);
    Platform_.KeepOnAllDesktops(*this);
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
    FitOnScreen(height);
    KeepFocusInView();
    raise();
    activateWindow();
}

void QueueWindow::FitOnScreen(int height) {
    // A panel that would reach past the bottom of the screen lifts the window while it is
    // open; the window goes back to its own place when the panel closes.
    const QPoint home = Lifted_ ? LiftedFrom_ : pos();
    QPoint shown = home;
    if (height > COMPACT_HEIGHT) {
        const QScreen* screen = QGuiApplication::screenAt(home);
        if (!screen)
            screen = this->screen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const int lowest = area.bottom() + 1 - height;
            if (home.y() > lowest)
                shown.setY(std::max(area.top(), lowest));
        }
    }
    Lifted_ = shown != home;
    LiftedFrom_ = home;
    if (shown != pos())
        move(shown);
}

void QueueWindow::KeepFocusInView() {
    // A control below the window's lower edge is out of sight: neither the focus nor Tab may
    // reach it. Each control's own policy is kept with it for when it comes back into view.
    static constexpr char OWN_POLICY[] = "murvelFocusPolicy";
    for (QWidget* control : Controls_) {
        if (control == nullptr)
            continue;
        if (!control->property(OWN_POLICY).isValid())
            control->setProperty(OWN_POLICY, static_cast<int>(control->focusPolicy()));
        const bool inView = rect().contains(control->geometry());
        control->setFocusPolicy(
            inView ? static_cast<Qt::FocusPolicy>(control->property(OWN_POLICY).toInt())
                   : Qt::NoFocus);
    }
    QWidget* focused = focusWidget();
    if (focused != nullptr && focused != this && focused->focusPolicy() == Qt::NoFocus)
        setFocus();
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
    SaveSettings(Settings_, WorkDir_, corner.x(), corner.y());
}

void QueueWindow::AddTrayIcon() {
    Tray_->Add();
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

void QueueWindow::OnTrayCommand(int id) {
    if (id < ID_TRAY_FIRST || id > ID_TRAY_LAST)
        return;
    WriteSettings();
    const std::filesystem::path dir = Platform_.WorkingDirectory();
    switch (id) {
    case ID_TRAY_SHOW:
        ToggleShown();
        break;
    case ID_TRAY_LIST:
        OpenOrTell(dir / std::string(TASK_LIST_FILE));
        break;
    case ID_TRAY_LOG:
        OpenOrTell(dir / std::string(COMPLETION_LOG_FILE));
        break;
    case ID_TRAY_HELP: {
        AboutBox about(Platform_, dir, this);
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

void QueueWindow::OpenOrTell(const std::filesystem::path& path) {
    if (!Platform_.OpenFile(path))
        ShowOpenFailure(this, PathText(path));
}

void QueueWindow::OnCancel() {
    EndRun();
}

void QueueWindow::EndRun() {
    if (Ended_)
        return;
    Ended_ = true;
    Tray_->Remove();
    hide();
    emit finished();
}

void QueueWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        PressPos_ = global;
        PressCorner_ = frameGeometry().topLeft();
        DragArmed_ = true;
        ++SurfacePresses_;
    } else if (event->button() == Qt::RightButton) {
        // The tray's menu, always: trays come and go, and not every one can show it.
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
        Lifted_ = false; // where the user drags the window is its place from now on
        // The window manager's own move, from the pressed point so that it stays under the
        // pointer; where there is none, follow the mouse ourselves.
        if (!Platform_.StartWindowMove(*this, PressPos_)) {
            ManualMove_ = true;
            move(PressCorner_ + (global - PressPos_));
        }
    }
}

void QueueWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        DragArmed_ = false;
        ManualMove_ = false;
    }
}

void QueueWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second right press soon after the first is a press all the same: the menu again.
    if (event->button() == Qt::RightButton) {
        mousePressEvent(event);
        return;
    }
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
    OnCancel();
    event->accept();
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
}

} // namespace murvel
