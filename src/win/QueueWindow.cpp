#include "win/QueueWindow.h"

#include "controller/NewTaskFit.h"
#include "controller/QueueKeyLetters.h"
#include "controller/TrayCommands.h"
#include "controller/WindowTexts.h"
#include "queue/NewTaskText.h"
#include "text/TextCut.h"
#include "win/AboutBox.h"
#include "win/ArrowButtons.h"
#include "win/LocalCaptions.h"
#include "win/ResourceIds.h"
#include "win/ShellOpen.h"
#include "win/WinText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>

namespace murvel {

namespace {

constexpr UINT_PTR SYNC_TIMER = 1;

// The Menu key (both ways: the system opens a box's own menu when it comes up) and Shift+F10.
bool IsMenuKey(const MSG& message) {
    const bool key = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if ((key || message.message == WM_KEYUP) && message.wParam == VK_APPS)
        return true;
    return key && message.wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

int BoxId(SettingsBox box) {
    switch (box) {
    case SettingsBox::Red:
        return IDC_COLOR_R;
    case SettingsBox::Alpha:
        return IDC_ALPHA;
    case SettingsBox::Blue:
        return IDC_COLOR_B;
    case SettingsBox::Green:
        return IDC_COLOR_G;
    case SettingsBox::NewTask:
        return IDC_NEW_TASK;
    }
    return IDC_COLOR_R;
}

HICON LoadMainIcon(HINSTANCE instance, int width, int height) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                         GetSystemMetrics(width), GetSystemMetrics(height),
                                         LR_DEFAULTCOLOR));
}

std::string Utf8FromAnsi(std::string_view text) {
    return Utf8FromWide(WideFromAnsi(text));
}

} // namespace

QueueWindow::QueueWindow(HINSTANCE instance, const std::filesystem::path& folder)
    : Instance_(instance), Controller_(*this, folder, &Utf8FromAnsi), Caption_(ProgramName()) {
    MainIcon_ = LoadMainIcon(instance, SM_CXICON, SM_CYICON);
    SmallIcon_ = LoadMainIcon(instance, SM_CXSMICON, SM_CYSMICON);
}

QueueWindow::~QueueWindow() {
    Tray_.reset();
    if (Window_) {
        DestroyWindow(Window_);
    }
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(BackgroundBrush_), static_cast<HGDIOBJ>(NowFont_)}) {
        if (object) {
            DeleteObject(object);
        }
    }
    for (HICON icon : {MainIcon_, SmallIcon_}) {
        if (icon) {
            DestroyIcon(icon);
        }
    }
}

bool QueueWindow::Create() {
    Window_ = CreateDialogParamW(Instance_, MAKEINTRESOURCEW(IDD_QUEUE), nullptr,
                                 &QueueWindow::DialogProc, reinterpret_cast<LPARAM>(this));
    return Window_ != nullptr;
}

int QueueWindow::Run() {
    for (;;) {
        HANDLE watch = Watch_.Handle();
        const DWORD handles = watch ? 1 : 0;
        const DWORD woke = MsgWaitForMultipleObjectsEx(handles, &watch, INFINITE, QS_ALLINPUT,
                                                       MWMO_INPUTAVAILABLE);
        if (handles == 1 && woke == WAIT_OBJECT_0) {
            for (const std::string& name : Watch_.Take()) {
                Controller_.OnFolderEvent(name);
            }
            continue;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            if (Window_ && (message.hwnd == Window_ || IsChild(Window_, message.hwnd)) &&
                IsMenuKey(message)) {
                // Murvel's own menu wherever the focus is, never a box's edit menu.
                if (message.message != WM_KEYUP)
                    SendMessageW(Window_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Window_), -1);
                continue;
            }
            if (message.message == WM_SYSKEYDOWN && Window_ &&
                (message.hwnd == Window_ || IsChild(Window_, message.hwnd))) {
                // Alt with a letter of the strip's keys. The key still reaches the window's default
                // handling, which else takes the Alt let go as a press of Alt alone and enters
                // menu mode; untranslated, so the letter is neither typed nor looked up.
                if (const auto key = KeyOfLetter(static_cast<char>(message.wParam))) {
                    Controller_.OnKey(*key);
                    DispatchMessageW(&message);
                    continue;
                }
            }
            if (!Window_ || !IsDialogMessageW(Window_, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
}

INT_PTR CALLBACK QueueWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<QueueWindow*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->Window_ = window;
        self->View_.Attach(window);
        self->OnInitDialog();
        return FALSE; // the start-up put the focus on the window itself
    }
    auto* self = reinterpret_cast<QueueWindow*>(GetWindowLongPtrW(window, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}

INT_PTR QueueWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (Tray_ && Tray_->Handle(message, lParam)) {
        return TRUE;
    }
    switch (message) {
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return ArrowButtons::Draw(item, BackgroundBrush_,
                                  Sign_.TextColour(static_cast<int>(item.CtlID), IDC_COUNT))
                   ? TRUE
                   : FALSE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORMSGBOX:
        return OnCtlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_LBUTTONDOWN:
        Controller_.OnPress(ScreenPointOf(lParam));
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return TRUE;
    case WM_LBUTTONUP:
        Controller_.OnRelease();
        return TRUE;
    case WM_LBUTTONDBLCLK:
        Controller_.OnDoubleClick();
        return TRUE;
    case WM_ACTIVATE:
        // A click on the taskbar's icon may take the foreground before the menu is asked for.
        Controller_.OnFrontChanged(LOWORD(wParam) != WA_INACTIVE);
        return FALSE; // the dialog manager still restores the focus
    case WM_TIMER:
        if (wParam == SYNC_TIMER) {
            KillTimer(Window_, SYNC_TIMER);
            Controller_.OnQuietAfterChange();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        Controller_.OnCancel();
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: what is unsaved is tried once more, without a question, and what
        // is still lost is named; the settings are not written. The process ends after this.
        if (wParam) {
            const std::string lost = Controller_.EndBySystem();
            std::fwrite(lost.data(), 1, lost.size(), stderr);
            std::fflush(stderr);
        }
        return TRUE;
    case WM_DESTROY:
        if (Tray_) {
            Tray_->RemoveIcon();
        }
        PostQuitMessage(0);
        return TRUE;
    case WM_NCDESTROY:
        Window_ = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

// Enter in an edit box is the window's own: some dialog managers let a single-line box pass
// it to the default button, which then only takes the focus.
LRESULT CALLBACK QueueWindow::EnterKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    switch (message) {
    case WM_GETDLGCODE:
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
            return DLGC_WANTALLKEYS | DefSubclassProc(box, message, wParam, lParam);
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r') {
            return 0; // no beep for the Enter just handled
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, &QueueWindow::EnterKeyProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

bool QueueWindow::OnCommand(int id, int code) {
    if (id >= ID_TRAY_FIRST && id <= ID_TRAY_LAST) {
        Controller_.OnTrayCommand(id);
        return true;
    }
    switch (id) {
    case IDOK:
        Controller_.OnEnter(GetDlgCtrlID(GetFocus()));
        return true;
    case IDCANCEL:
        Controller_.OnCancel();
        return true;
    case IDC_ADD:
        Controller_.OnAdd();
        return true;
    case IDC_DEL:
        Controller_.OnDel();
        return true;
    case IDC_SKIP:
        Controller_.OnSkip();
        return true;
    case IDC_APPLY:
        Controller_.OnApply();
        return true;
    case IDC_NEXT_LIST:
        // Every choice counts, the item already shown included; ShowQueue's own selection sends
        // no notification.
        if (code == CBN_SELENDOK) {
            Controller_.OnChoose(
                static_cast<int>(SendMessageW(Item(IDC_NEXT_LIST), CB_GETCURSEL, 0, 0)));
        }
        return true;
    case IDC_NEW_TASK:
        if (code == EN_CHANGE) {
            OnNewTaskChanged();
        }
        return true;
    case IDC_OPEN_ENTRY:
    case IDC_CLOSE_ENTRY:
    case IDC_OPEN_SETTINGS:
    case IDC_CLOSE_SETTINGS:
        // A button's press, or a quick second one; a text's click if no button could be made.
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED || code == STN_DBLCLK) {
            for (Arrow arrow :
                 {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings, Arrow::CloseSettings}) {
                if (ArrowId(arrow) == id) {
                    Controller_.OnArrow(arrow);
                }
            }
        }
        return true;
    default:
        return false;
    }
}

void QueueWindow::OnInitDialog() {
    // No taskbar button and no task-switcher entry, and see-through on request.
    LONG_PTR exStyle = GetWindowLongPtrW(Window_, GWL_EXSTYLE);
    exStyle |= WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_APPWINDOW);
    SetWindowLongPtrW(Window_, GWL_EXSTYLE, exStyle);
    Layout_.Apply(Window_); // the described pixels, whatever face the template got
    NowFont_ = CreateFontW(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
    SendMessageW(Item(IDC_NOW_TEXT), WM_SETFONT, reinterpret_cast<WPARAM>(NowFont_), TRUE);
    LocalCaptions::Apply(Window_);
    ArrowButtons::Replace(Window_);
    Keys_.Create(Window_, Instance_);
    // The task's text is the user's: an '&' in it is a character, not a mnemonic.
    const HWND now = Item(IDC_NOW_TEXT);
    SetWindowLongPtrW(now, GWL_STYLE, GetWindowLongPtrW(now, GWL_STYLE) | SS_NOPREFIX);
    // The tray icon before the first show: while a tray host docks the icon it may activate
    // windows of its own (Wine's does, twice), which takes the keys from a window shown before;
    // begun first, the docking is mostly over by the time the window is shown and clicked.
    Tray_ = std::make_unique<TrayDispatch>(Window_, SmallIcon_, Controller_);
    Tray_->AddIcon();
    // Shown as soon as it stands where the settings put it; its first view is filled and drawn
    // at once, and the icons follow, all before any input is read.
    Controller_.Start();
    UpdateWindow(Window_);
    SendMessageW(Window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(MainIcon_));
    SendMessageW(Window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon_));
    for (int id : {IDC_NEW_TASK, IDC_COLOR_R, IDC_COLOR_G, IDC_COLOR_B, IDC_ALPHA}) {
        SetWindowSubclass(Item(id), &QueueWindow::EnterKeyProc, 0, 0);
    }
    RECT taskArea{};
    GetWindowRect(Item(IDC_NOW_TEXT), &taskArea);
    MapWindowPoints(nullptr, Window_, reinterpret_cast<POINT*>(&taskArea), 2);
    Sign_.Create(Window_, Instance_, taskArea);
    Controller_.ShowFailures();
    // Keys go to the window itself until the user picks a control in view.
    SetFocus(Window_);
}

void QueueWindow::ShowSettings(const Settings& settings) {
    const struct {
        int Id;
        std::int32_t Value;
    } boxes[] = {{IDC_COLOR_R, settings.Color_R},
                 {IDC_ALPHA, settings.Transparent},
                 {IDC_COLOR_B, settings.Color_B},
                 {IDC_COLOR_G, settings.Color_G}};
    for (const auto& box : boxes) {
        SetDlgItemTextW(Window_, box.Id, std::to_wstring(box.Value).c_str());
    }
}

void QueueWindow::ClearNewTask() {
    SetDlgItemTextW(Window_, IDC_NEW_TASK, L"");
}

void QueueWindow::ShowTips(const QueueTips& tips) {
    Sign_.ShowTask(WideFromUtf8(tips.Current));
    if (Tray_) {
        Tray_->SetTip(WideFromUtf8(tips.Tray));
    }
}

void QueueWindow::ShowQueue(const QueueView& view) {
    const HWND list = Item(IDC_NEXT_LIST);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < view.OtherCount(); ++i) {
        const std::wstring item = WideFromAnsi(view.Others[static_cast<std::size_t>(i)]);
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, view.OtherCount() > 0 ? 0 : static_cast<WPARAM>(-1), 0);
    SetDlgItemTextW(Window_, IDC_NOW_TEXT, WideFromAnsi(view.DisplayText).c_str());
    SetDlgItemTextW(Window_, IDC_COUNT, std::to_wstring(view.Count).c_str());
}

void QueueWindow::OnNewTaskChanged() {
    // The box holds 512 bytes of the code page, not 512 characters. What was inserted ends at
    // the cursor: cut it there, so that the text after the cursor stays.
    if (CuttingNewTask_) {
        return;
    }
    const HWND box = Item(IDC_NEW_TASK);
    const std::wstring text = WindowText(box);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t cursor = std::min<std::size_t>(end, text.size());
    const std::string head = AnsiFromWide(std::wstring_view(text).substr(0, cursor));
    const std::string bytes = head + AnsiFromWide(std::wstring_view(text).substr(cursor));
    if (bytes.size() <= NEW_TASK_BOX_LIMIT) {
        return;
    }
    CuttingNewTask_ = true;
    if (const auto fit = FitNewTask(bytes, head.size(), NEW_TASK_BOX_LIMIT)) {
        const std::wstring kept = WideFromAnsi(fit->Text);
        const std::size_t at =
            WideFromAnsi(std::string_view(fit->Text).substr(0, fit->Cursor)).size();
        SetWindowTextW(box, kept.c_str());
        SendMessageW(box, EM_SETSEL, at, at);
    } else {
        // The text after the cursor alone is too long: the change is refused, and the box is
        // never left over its limit.
        SendMessageW(box, EM_UNDO, 0, 0);
        const std::string back = AnsiFromWide(WindowText(box));
        if (back.size() > NEW_TASK_BOX_LIMIT) {
            SetWindowTextW(box, WideFromAnsi(CutToWholeChars(back, NEW_TASK_BOX_LIMIT)).c_str());
        }
        SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
    }
    CuttingNewTask_ = false;
    MessageBeep(MB_OK);
}

void QueueWindow::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Window_, &paint);
    Sign_.Paint(dc);
    EndPaint(Window_, &paint);
}

INT_PTR QueueWindow::OnCtlColor(UINT message, HDC dc, HWND control) {
    // The window and the edit boxes take the background colour; texts are black on it.
    if (message != WM_CTLCOLORDLG && message != WM_CTLCOLOREDIT) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Sign_.TextColour(GetDlgCtrlID(control), IDC_COUNT));
    }
    return reinterpret_cast<INT_PTR>(BackgroundBrush_);
}

ScreenPoint QueueWindow::ScreenPointOf(LPARAM where) const {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    ClientToScreen(Window_, &at);
    return {at.x, at.y};
}

void QueueWindow::OnMouseMove(WPARAM buttons, LPARAM where) {
    if (!(buttons & MK_LBUTTON)) {
        return;
    }
    const ScreenPoint at = ScreenPointOf(where);
    const int distance = std::max(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    if (Controller_.OnDrag(at, distance)) {
        // The system's own move, as a press on a caption would start it.
        ReleaseCapture();
        Controller_.OnRelease();
        PostMessageW(Window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.X, at.Y));
    }
}

void QueueWindow::SetLook(Rgb background, int opacity) {
    if (BackgroundBrush_) {
        DeleteObject(BackgroundBrush_);
    }
    BackgroundBrush_ = CreateSolidBrush(RGB(background.R, background.G, background.B));
    SetLayeredWindowAttributes(Window_, 0, static_cast<BYTE>(opacity), LWA_ALPHA);
    // Before the first show there is nothing to redraw yet.
    if (IsWindowVisible(Window_)) {
        RedrawWindow(Window_, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
}

ScreenPoint QueueWindow::Corner() const {
    RECT r{};
    GetWindowRect(Window_, &r);
    return {r.left, r.top};
}

std::string QueueWindow::BoxText(SettingsBox box) const {
    return AnsiFromWide(WindowText(Item(BoxId(box))));
}

void QueueWindow::FocusBox(SettingsBox box, bool selectAll) {
    const HWND control = Item(BoxId(box));
    SetFocus(control);
    if (selectAll) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

void QueueWindow::OpenList() {
    SetFocus(Item(IDC_NEXT_LIST));
    SendMessageW(Item(IDC_NEXT_LIST), CB_SHOWDROPDOWN, TRUE, 0);
}

void QueueWindow::Notice(const std::string& text, NoticeKind kind) {
    MessageBoxW(Window_, WideFromUtf8(text).c_str(), Caption_.c_str(),
                MB_OK | (kind == NoticeKind::Warning ? MB_ICONEXCLAMATION : 0));
}

bool QueueWindow::AskToEnd(const std::string& question) {
    std::wstring text = WideFromUtf8(question);
    const std::wstring endAnyway = WideFromUtf8(END_ANYWAY);
    const std::wstring stay = WideFromUtf8(STAY);
    enum { QUIT_BUTTON = 100, STAY_BUTTON = 101 };
    const TASKDIALOG_BUTTON buttons[] = {{QUIT_BUTTON, endAnyway.c_str()},
                                         {STAY_BUTTON, stay.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = Window_;
    config.hInstance = Instance_;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = Caption_.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = 2;
    config.pButtons = buttons;
    config.nDefaultButton = STAY_BUTTON;
    int chosen = 0;
    if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) {
        // No task dialog (common controls older than 6): the plain box asks the same.
        text += L"\n\n" + WideFromUtf8(END_QUESTION);
        chosen = MessageBoxW(Window_, text.c_str(), Caption_.c_str(),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES
                     ? QUIT_BUTTON
                     : STAY_BUTTON;
    }
    return chosen == QUIT_BUTTON;
}

std::optional<std::string> QueueWindow::Open(const std::filesystem::path& path) {
    return ShellOpen(path.wstring());
}

void QueueWindow::ShowAbout(const std::filesystem::path& folder) {
    AboutBox about(Instance_, folder);
    about.Run(Window_);
}

void QueueWindow::SetShown(bool shown) {
    if (!shown) {
        ShowWindow(Window_, SW_HIDE);
        return;
    }
    ShowWindow(Window_, SW_SHOWNORMAL);
    BringForward();
}

void QueueWindow::BringForward() {
    SetWindowPos(Window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(Window_);
}

void QueueWindow::Watch(const std::filesystem::path& folder) {
    // A new notification handle starts signalled under some systems: made anew after every
    // change, it would wake the loop for ever and starve the input.
    if (Watch_.Handle() && folder == Watched_) {
        return;
    }
    Watched_ = folder;
    Watch_.Watch(folder);
}

void QueueWindow::StartQuietWait(int milliseconds) {
    SetTimer(Window_, SYNC_TIMER, static_cast<UINT>(milliseconds), nullptr);
}

void QueueWindow::Close() {
    if (Tray_) {
        Tray_->RemoveIcon();
    }
    DestroyWindow(Window_);
}

} // namespace murvel
