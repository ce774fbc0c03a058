#pragma once

#include "queue/TaskListFile.h"
#include "queue/TaskQueue.h"
#include "settings/Settings.h"

#include <QBrush>
#include <QFileSystemWatcher>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace murvel {

class Platform;
class TrayIcon;

/**
 * The program's one main window: the current task, the list of the others, the entry and
 * settings panels. Owns all run-time state: the task queue, the settings, the tray icon.
 */
class QueueWindow final : public QWidget {
    Q_OBJECT
public:
    explicit QueueWindow(Platform& platform, QWidget* parent = nullptr);
    ~QueueWindow() override;
    QueueWindow(const QueueWindow&) = delete;
    QueueWindow& operator=(const QueueWindow&) = delete;

    /** Start-up: settings, colour, placement, tray icon, task list, view; shows the window. */
    void OnInitDialog();
    /** Exchanges the settings and new-task boxes with the members; saving validates and reports. */
    bool UpdateData(bool saveAndValidate);
    /** Computes the queue's view and puts it into the current task, the list and the count. */
    void ShowView();

    void OnAdd();
    void OnDel();
    void OnSkip();
    void OnSelchangeNextList(int index);
    void OnOpenEntry();
    void OnCloseEntry();
    void OnOpenSettings();
    void OnCloseSettings();
    void OnLButtonDblClk();
    void OnApply();
    void OnTrayCommand(int id);
    /** Ends the run without writing the settings (Escape, or closing through the system). */
    void OnCancel();

    const TaskQueue& Queue() const { return Queue_; }
    const Settings& CurrentSettings() const { return Settings_; }
    bool IsFolded() const { return Folded_; }
    QColor BackgroundColour() const { return BackgroundBrush_.color(); }
    /** The control with the given template id, or null. */
    QWidget* Control(int id) const;

signals:
    /** The run has ended (exit from the tray menu, or cancel); the program ends. */
    void finished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void PlaceWindow();
    void SizeWindow(int width, int height);
    void FitOnScreen(int height);
    void KeepFocusInView();
    void MakeBackgroundBrush();
    void SetOpacity(int alpha);
    void OnCtlColor();
    void AddTrayIcon();
    void PopupTrayMenu(const QPoint& pos);
    void ToggleShown();
    void OpenOrTell(const std::filesystem::path& path);
    void EndRun();
    void WriteSettings();
    void SaveTasks();
    bool SyncTaskList();
    void ReloadTaskList();
    void WatchTaskList();
    bool ExchangeFailed(QLineEdit* box, const QString& message);
    void ShowMessage(const QString& text, QMessageBox::Icon icon);

    Platform& Platform_;
    QBrush BackgroundBrush_;
    QFont NowFont_;
    bool Folded_ = false;
    std::unique_ptr<TrayIcon> Tray_;
    TaskQueue Queue_;
    TaskListState ListState_;
    std::filesystem::path WorkDir_;
    Settings Settings_;
    std::string NewTaskText_;
    QIcon MainIcon_;
    bool Ended_ = false;

    // Moving by the surface: a press arms it, a drag past the drag distance starts it.
    QPoint PressPos_;
    QPoint PressCorner_;
    bool DragArmed_ = false;
    bool ManualMove_ = false;
    // A panel lifted the window off its own place, LiftedFrom_, to fit on the screen.
    QPoint LiftedFrom_;
    bool Lifted_ = false;
    // Left presses on the surface since the last arrow click or double-click: a double-click
    // folds only when its first press was on the surface, not when an arrow took it.
    int SurfacePresses_ = 0;

    QFileSystemWatcher Watcher_;
    QTimer WatchTimer_;

    std::array<QWidget*, 19> Controls_{}; // by id - 1000
    QLabel* NowText_ = nullptr;
    QLabel* NowLabel_ = nullptr;
    QLabel* Count_ = nullptr;
    QComboBox* NextList_ = nullptr;
    QLineEdit* NewTask_ = nullptr;
    QLineEdit* ColorR_ = nullptr;
    QLineEdit* ColorG_ = nullptr;
    QLineEdit* ColorB_ = nullptr;
    QLineEdit* Alpha_ = nullptr;
    QWidget* OpenEntry_ = nullptr;
    QWidget* CloseEntry_ = nullptr;
    QWidget* OpenSettings_ = nullptr;
    QWidget* CloseSettings_ = nullptr;
};

} // namespace murvel
