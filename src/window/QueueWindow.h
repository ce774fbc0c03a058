#pragma once

#include "controller/WindowModes.h"
#include "queue/TaskQueue.h"
#include "session/QueueSession.h"
#include "settings/Settings.h"
#include "window/DataExchange.h"
#include "window/FailureSign.h"
#include "window/ModeView.h"
#include "window/QueueControls.h"
#include "window/QueueLook.h"
#include "window/WindowPresence.h"

#include <QPoint>
#include <QWidget>

#include <memory>
#include <string>

namespace murvel {

class Platform;
class QueueKeys;
class SurfaceMouse;
class TaskListWatcher;

/**
 * The program's one main window: the current task, the list of the others, the entry and
 * settings panels. A view over the session on the working folder (the task queue and its files)
 * and the window's modes; it owns the session and the settings.
 */
class QueueWindow final : public QWidget {
    Q_OBJECT
public:
    explicit QueueWindow(Platform& platform, QWidget* parent = nullptr);
    ~QueueWindow() override;
    QueueWindow(const QueueWindow&) = delete;
    QueueWindow& operator=(const QueueWindow&) = delete;

    /** Start-up: settings, colour, placement, task list, view. */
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
    /** Shown or hidden, in front or not: the tray's part of the window. */
    WindowPresence& Presence() { return Presence_; }
    const TaskQueue& Queue() const { return Session_->Queue(); }
    const QueueSession& Session() const { return *Session_; }
    /** Whether the failure sign is up: a file operation failed, or a change is not saved. */
    bool FailureShown() const { return Sign_.Shown(); }
    const Settings& CurrentSettings() const { return Settings_; }
    bool IsFolded() const { return View_.Modes().Folded(); }
    QColor BackgroundColour() const { return Look_.Background(); }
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

    Platform& Platform_;
    QueueLook Look_;
    std::unique_ptr<QueueSession> Session_;
    Settings Settings_;
    std::string NewTaskText_;
    bool Ended_ = false;
    FailureSign Sign_;
    SurfaceMouse* Mouse_ = nullptr;
    QueueKeys* Keys_ = nullptr;
    TaskListWatcher* Watcher_ = nullptr;

    QueueControls C_;
    ModeView View_{*this, C_, Platform_};
    DataExchange Exchange_{C_};
    WindowPresence Presence_{*this, Platform_};
};

} // namespace murvel
