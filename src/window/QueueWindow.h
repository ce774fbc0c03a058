#pragma once

#include "queue/QueueSession.h"
#include "queue/TaskQueue.h"
#include "settings/Settings.h"
#include "window/FailureSign.h"
#include "window/ModeView.h"
#include "window/QueueControls.h"
#include "window/WindowModes.h"

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QPoint>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace murvel {

class Platform;
class SurfaceMouse;
class TaskListWatcher;

/**
 * The program's one main window: the current task, the list of the others, the entry and
 * settings panels. Owns the run-time state: the session on the working folder (the task queue
 * and its files), the settings, the tray icon.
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
    /** Ends the run without writing the settings (Escape, or closing through the system). */
    void OnCancel();
    /**
     * Ends the run, unless changes are still unsaved and the user chooses to stay; true when it
     * ended.
     */
    bool EndRun();
    /** Writes the settings, the corner taken from where the window is now. */
    void WriteSettings();
    /** Shows a hidden window, hides a shown one. */
    void ToggleShown();
    /** The menu's 表示: as ToggleShown, but a shown window that is not in front comes forward. */
    void OnShowCommand();
    /** Before and after the window's own run of the tray menu. */
    void BeginMenu();
    void EndMenu();
    /** The working folder's path now, and a file's in it (the folder may have been renamed). */
    std::filesystem::path FolderPath() const;
    std::filesystem::path FolderFile(std::string_view name) const;

    const TaskQueue& Queue() const { return Session_->Queue(); }
    const QueueSession& Session() const { return *Session_; }
    /** Whether the failure sign is up: a file operation failed, or a change is not saved. */
    bool FailureShown() const { return Sign_.Shown(); }
    const Settings& CurrentSettings() const { return Settings_; }
    bool IsFolded() const { return View_.Modes().Folded(); }
    QColor BackgroundColour() const { return BackgroundBrush_.color(); }
    /** The control with the given template id, or null. */
    QWidget* Control(int id) const;

signals:
    /** The run has ended (exit from the tray menu, or cancel); the program ends. */
    void finished();
    /** The run is about to end: the tray icon goes first. */
    void ending();
    /** A right click on the window asks for the tray's menu at a screen position. */
    void menuRequested(const QPoint& global);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    void PlaceWindow();
    void Apply(const ModeChange& change);
    void MakeBackgroundBrush();
    void SetOpacity(int alpha);
    void OnCtlColor();
    bool MayEnd();
    void Show(const CommandOutcome& outcome);
    void ShowFailures();
    void OnFolderChanged();
    void WatchTaskList();
    bool ExchangeFailed(QLineEdit* box, const QString& message);
    void ShowMessage(const QString& text, QMessageBox::Icon icon);

    Platform& Platform_;
    QBrush BackgroundBrush_;
    QFont NowFont_;
    std::unique_ptr<QueueSession> Session_;
    Settings Settings_;
    std::string NewTaskText_;
    QIcon MainIcon_;
    bool Ended_ = false;
    FailureSign Sign_;
    std::optional<bool> ActiveBeforeMenu_; // while the window's own menu runs

    SurfaceMouse* Mouse_ = nullptr;

    TaskListWatcher* Watcher_ = nullptr;

    QueueControls C_;
    ModeView View_{*this, C_, Platform_};
};

} // namespace murvel
