#pragma once

#include "controller/QueueController.h"
#include "controller/WindowView.h"
#include "window/FailureSign.h"
#include "window/ModeView.h"
#include "window/QueueControls.h"
#include "window/QueueLook.h"

#include <QPoint>
#include <QWidget>

#include <memory>

namespace murvel {

class Platform;
class QueueKeys;
class SurfaceMouse;
class TaskListWatcher;

/**
 * The program's one main window: the current task, the list of the others, the entry and
 * settings panels. The Qt view of the queue controller, which owns every rule: events go to
 * it, and what it asks of the view is carried out here.
 */
class QueueWindow final : public QWidget, public WindowView {
    Q_OBJECT
public:
    explicit QueueWindow(Platform& platform, QWidget* parent = nullptr);
    ~QueueWindow() override;
    QueueWindow(const QueueWindow&) = delete;
    QueueWindow& operator=(const QueueWindow&) = delete;

    /** Start-up: the window's kind and faces, then the controller's start. */
    void OnInitDialog();
    void OnOpenEntry() { Controller_->OnArrow(Arrow::OpenEntry); }
    QueueController& Controller() { return *Controller_; }
    const TaskQueue& Queue() const { return Controller_->Session().Queue(); }
    const QueueSession& Session() const { return Controller_->Session(); }
    /** Whether the failure sign is up: a file operation failed, or a change is not saved. */
    bool FailureShown() const { return Controller_->FailureShown(); }
    const Settings& CurrentSettings() const { return Controller_->CurrentSettings(); }
    bool IsFolded() const { return Controller_->Modes().Folded(); }
    QColor BackgroundColour() const { return Look_.Background(); }
    /** The control with the given template id, or null. */
    QWidget* Control(int id) const { return C_.ById(id); }
    /** The template id of a control, or IDC_STATIC. */
    int ControlId(const QWidget* control) const;

    void ShowQueue(const QueueView& view) override;
    void ShowTips(const QueueTips& tips) override;
    /** The tray icon's tip now, plain text. */
    QString TrayTip() const { return TrayTip_; }
    void ShowFailures(const FailureSignView& sign) override;
    void ShowSettings(const Settings& settings) override;
    void ClearNewTask() override;
    void SetLook(Rgb background, int opacity) override;
    void ShowMode(const WindowModes& modes) override { View_.ShowMode(modes); }
    void ShowAt(ScreenPoint corner, WindowSize size) override { View_.ShowAt(corner, size); }
    void Resize(ScreenPoint corner, WindowSize size) override { View_.Resize(corner, size); }
    ScreenPoint Corner() const override { return {pos().x(), pos().y()}; }
    std::vector<ScreenArea> Screens() const override;
    ScreenPoint ToDevicePoint(ScreenPoint point) const override;
    ScreenPoint FromDevicePoint(ScreenPoint device) const override;
    bool InView(int controlId) const override { return View_.InView(controlId); }
    std::string BoxText(SettingsBox box) const override;
    void FocusBox(SettingsBox box, bool selectAll) override;
    void FocusWindow() override;
    void OpenList() override;
    void Notice(const std::string& text, NoticeKind kind) override;
    bool AskToEnd(const std::string& text) override;
    std::optional<std::string> Open(const std::filesystem::path& path) override;
    void ShowAbout(const std::filesystem::path& folder) override;
    bool Shown() const override { return isVisible(); }
    bool InFront() const override { return isActiveWindow(); }
    void SetShown(bool shown) override;
    void BringForward() override;
    void Watch(const std::filesystem::path& folder) override;
    void StartQuietWait(int milliseconds) override;
    void Close() override;

signals:
    /** The run has ended (exit from the tray menu, or cancel); the program ends. */
    void finished();
    /** The run is about to end: the tray icon goes first. */
    void ending();
    /** The tray icon's tip changed (plain text). */
    void trayTipChanged(const QString& tip);
    /** A right click on the window asks for the tray's menu at a screen position. */
    void menuRequested(const QPoint& global);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    QLineEdit* Box(SettingsBox box) const;

    Platform& Platform_;
    QueueLook Look_;
    FailureSign Sign_;
    QueueControls C_;
    ModeView View_{*this, C_, Platform_};
    std::unique_ptr<QueueController> Controller_;
    QueueKeys* Keys_ = nullptr;
    TaskListWatcher* Watcher_ = nullptr;
    QString CurrentTip_;
    QString TrayTip_;
};

} // namespace murvel
