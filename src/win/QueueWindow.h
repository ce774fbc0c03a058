#pragma once

#include "controller/QueueKeyLetters.h"
#include "controller/SurfaceGestures.h"
#include "controller/WindowModes.h"
#include "session/QueueSession.h"
#include "settings/Settings.h"
#include "win/FailureSign.h"
#include "win/FolderWatch.h"
#include "win/ModeView.h"
#include "win/TrayDispatch.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/**
 * The program's one main window on Windows, a modeless dialog from IDD_QUEUE: the current
 * task, the list of the others, the entry and settings panels, the tray icon. Every command
 * goes through the session on the working folder, as on every other front end.
 */
class QueueWindow final {
public:
    /** A window on the folder's files; nothing is shown before Create. */
    QueueWindow(HINSTANCE instance, const std::filesystem::path& folder);
    ~QueueWindow();
    QueueWindow(const QueueWindow&) = delete;
    QueueWindow& operator=(const QueueWindow&) = delete;

    /** Creates and shows the window (start-up runs in it); false when it cannot be made. */
    bool Create();
    /** Runs the messages until the run ends (the tray's exit, or cancel); the exit status. */
    int Run();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EnterKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int code);
    INT_PTR OnCtlColor(UINT message, HDC dc, HWND control);
    void OnPaint();

    void OnInitDialog();
    void ShowView();
    void OnAdd();
    void OnDel();
    void OnSkip();
    void OnSelchangeNextList();
    void OnArrow(Arrow arrow);
    void OnLButtonDown(LPARAM where);
    void OnMouseMove(WPARAM buttons, LPARAM where);
    void OnLButtonDblClk();
    void ToggleFold();
    void OnKey(QueueKey key);
    void OnApply();
    void OnCancel();
    void OnFolderChanged();
    void OnNewTaskChanged();

    void ApplyMode(const ModeChange& change);
    void MakeBackgroundBrush();
    void SetOpacity(int alpha);
    void UpdateData();
    bool RefuseBox(int id, const std::string& message);
    void WriteSettings();
    void Show(const CommandOutcome& outcome);
    void ShowFailures();
    bool EndRun();
    bool MayEnd();
    void Message(const std::wstring& text, UINT flags);
    HWND Item(int id) const { return GetDlgItem(Window_, id); }

    HINSTANCE Instance_;
    HWND Window_ = nullptr;
    std::unique_ptr<QueueSession> Session_;
    Settings Settings_;
    ModeView View_;
    SurfaceGestures Gestures_;
    std::unique_ptr<TrayDispatch> Tray_;
    FolderWatch Watch_;
    FailureSign Sign_;
    HBRUSH BackgroundBrush_ = nullptr;
    HFONT NowFont_ = nullptr;
    HICON MainIcon_ = nullptr;
    HICON SmallIcon_ = nullptr;
    std::wstring Caption_;
    std::vector<std::string> ListTexts_; // the list's items as the slots hold them
    bool Ended_ = false;
    bool CuttingNewTask_ = false;
};

} // namespace murvel
