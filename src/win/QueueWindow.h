#pragma once

#include "controller/QueueController.h"
#include "controller/WindowView.h"
#include "win/FailureSign.h"
#include "win/FolderWatch.h"
#include "win/KeyTips.h"
#include "win/ModeView.h"
#include "win/TemplateLayout.h"
#include "win/TrayDispatch.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

namespace murvel {

/**
 * The program's one main window on Windows, a modeless dialog from IDD_QUEUE: the current
 * task, the list of the others, the entry and settings panels, the tray icon. The Win32 view
 * of the queue controller, which owns every rule: messages go to it, and what it asks of the
 * view is carried out here.
 */
class QueueWindow final : public WindowView {
public:
    /** A window on the folder's files; nothing is shown before Create. */
    QueueWindow(HINSTANCE instance, const std::filesystem::path& folder);
    ~QueueWindow() override;
    QueueWindow(const QueueWindow&) = delete;
    QueueWindow& operator=(const QueueWindow&) = delete;

    /** Creates and shows the window (start-up runs in it); false when it cannot be made. */
    bool Create();
    /** Runs the messages until the run ends (the tray's exit, or cancel); the exit status. */
    int Run();

    void ShowQueue(const QueueView& view) override;
    void ShowFailures(const FailureSignView& sign) override { Sign_.Show(sign); }
    void ShowTips(const QueueTips& tips) override;
    std::size_t TrayTipLimit() const override { return TrayIcon::TIP_UNITS; }
    void ShowSettings(const Settings& settings) override;
    void ClearNewTask() override;
    void SetLook(Rgb background, int opacity) override;
    void ShowMode(const WindowModes& modes) override { View_.ShowMode(modes); }
    void ShowAt(ScreenPoint corner, WindowSize size) override { View_.ShowAt(corner, size); }
    void Resize(ScreenPoint corner, WindowSize size) override { View_.Resize(corner, size); }
    ScreenPoint Corner() const override;
    std::vector<ScreenArea> Screens() const override { return ModeView::Screens(); }
    WindowSize DeviceSize(WindowSize logical) const override { return View_.DeviceSize(logical); }
    bool InView(int controlId) const override { return View_.InView(controlId); }
    std::string BoxText(SettingsBox box) const override;
    void FocusBox(SettingsBox box, bool selectAll) override;
    void FocusWindow() override { SetFocus(Window_); }
    void OpenList() override;
    void Notice(const std::string& text, NoticeKind kind) override;
    bool AskToEnd(const std::string& text) override;
    std::optional<std::string> Open(const std::filesystem::path& path) override;
    void ShowAbout(const std::filesystem::path& folder) override;
    bool Shown() const override { return IsWindowVisible(Window_) != FALSE; }
    bool InFront() const override { return GetForegroundWindow() == Window_; }
    void SetShown(bool shown) override;
    void BringForward() override;
    void Watch(const std::filesystem::path& folder) override;
    void StartQuietWait(int milliseconds) override;
    void Close() override;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EnterKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int code);
    INT_PTR OnCtlColor(UINT message, HDC dc, HWND control);
    void OnPaint();
    void OnInitDialog();
    void OnMouseMove(WPARAM buttons, LPARAM where);
    void OnNewTaskChanged();
    ScreenPoint ScreenPointOf(LPARAM where) const;
    HWND Item(int id) const { return GetDlgItem(Window_, id); }

    HINSTANCE Instance_;
    HWND Window_ = nullptr;
    QueueController Controller_;
    ModeView View_;
    TemplateLayout Layout_;
    std::unique_ptr<TrayDispatch> Tray_;
    FolderWatch Watch_;
    std::filesystem::path Watched_; // the folder as last watched
    FailureSign Sign_;
    KeyTips Keys_;
    HBRUSH BackgroundBrush_ = nullptr;
    HFONT NowFont_ = nullptr;
    HICON MainIcon_ = nullptr;
    HICON SmallIcon_ = nullptr;
    std::wstring Caption_;
    bool CuttingNewTask_ = false;
};

} // namespace murvel
