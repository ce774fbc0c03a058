#include "win/QueueWindow.h"

#include "controller/NewTaskFit.h"
#include "controller/SettingsExchange.h"
#include "queue/NewTaskText.h"
#include "session/SessionReport.h"
#include "text/TextCut.h"
#include "win/ResourceIds.h"
#include "win/WinText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace murvel {

namespace {

constexpr UINT_PTR SYNC_TIMER = 1;
constexpr UINT SYNC_DELAY_MS = 150; // a save is several changes: wait for the last one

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

} // namespace

QueueWindow::QueueWindow(HINSTANCE instance, const std::filesystem::path& folder)
    : Instance_(instance), Session_(std::make_unique<QueueSession>(folder)),
      Caption_(ProgramName()) {
    MainIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON),
                                              GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    SmallIcon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

QueueWindow::~QueueWindow() {
    Tray_.reset();
    if (Window_) {
        DestroyWindow(Window_);
    }
    if (BackgroundBrush_) {
        DeleteObject(BackgroundBrush_);
    }
    if (NowFont_) {
        DeleteObject(NowFont_);
    }
    if (MainIcon_) {
        DestroyIcon(MainIcon_);
    }
    if (SmallIcon_) {
        DestroyIcon(SmallIcon_);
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
            Watch_.Rearm();
            SetTimer(Window_, SYNC_TIMER, SYNC_DELAY_MS, nullptr);
            continue;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            if (message.message == WM_SYSKEYDOWN && Window_ &&
                (message.hwnd == Window_ || IsChild(Window_, message.hwnd))) {
                // Alt with a letter of the strip's keys. The key still reaches the window's default
                // handling, which else takes the Alt let go as a press of Alt alone and enters
                // menu mode; untranslated, so the letter is neither typed nor looked up.
                if (const auto key = KeyOfLetter(static_cast<char>(message.wParam))) {
                    OnKey(*key);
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
        return FALSE; // OnInitDialog put the focus on Add itself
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
        OnLButtonDown(lParam);
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, lParam);
        return TRUE;
    case WM_LBUTTONUP:
        Gestures_.Release();
        return TRUE;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk();
        return TRUE;
    case WM_TIMER:
        if (wParam == SYNC_TIMER) {
            KillTimer(Window_, SYNC_TIMER);
            OnFolderChanged();
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        OnCancel();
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
    if (Tray_ && Tray_->OnTrayCommand(id)) {
        return true;
    }
    switch (id) {
    case IDOK: {
        // Enter never ends the program: it adds from the entry box, applies from a settings box.
        const int focus = GetDlgCtrlID(GetFocus());
        if (focus == IDC_NEW_TASK) {
            OnAdd();
        } else if (focus == IDC_COLOR_R || focus == IDC_COLOR_G || focus == IDC_COLOR_B ||
                   focus == IDC_ALPHA) {
            OnApply();
        }
        return true;
    }
    case IDCANCEL:
        OnCancel();
        return true;
    case IDC_ADD:
        OnAdd();
        return true;
    case IDC_DEL:
        OnDel();
        return true;
    case IDC_SKIP:
        OnSkip();
        return true;
    case IDC_APPLY:
        OnApply();
        return true;
    case IDC_NEXT_LIST:
        // Every choice counts, the item already shown included; ShowView's own selection sends
        // no notification.
        if (code == CBN_SELENDOK) {
            OnSelchangeNextList();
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
        if (code == STN_CLICKED || code == STN_DBLCLK) {
            for (Arrow arrow :
                 {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::OpenSettings, Arrow::CloseSettings}) {
                if (ArrowId(arrow) == id) {
                    OnArrow(arrow);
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
    Session_->LoadSettings(Settings_);
    MakeBackgroundBrush();
    // A stored opacity below the lowest Apply gives would leave the window unreachable.
    SetOpacity(AppliedOpacity(Settings_.Transparent));
    // Shown as soon as it stands where the settings put it; its first view is filled and drawn
    // at once, and the icons and the tray follow, all before any input is read.
    View_.Place(POINT{Settings_.Left, Settings_.Top}, Settings_.Square != 0);
    NowFont_ = CreateFontW(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
    SendMessageW(Item(IDC_NOW_TEXT), WM_SETFONT, reinterpret_cast<WPARAM>(NowFont_), TRUE);
    // Watched before the list is read: a change between the two is not missed.
    Watch_.Watch(Session_->Folder().CurrentPath());
    Session_->Start();
    ShowView();
    UpdateWindow(Window_);
    SendMessageW(Window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(MainIcon_));
    SendMessageW(Window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon_));
    for (int id : {IDC_NEW_TASK, IDC_COLOR_R, IDC_COLOR_G, IDC_COLOR_B, IDC_ALPHA}) {
        SetWindowSubclass(Item(id), &QueueWindow::EnterKeyProc, 0, 0);
    }
    Tray_ = std::make_unique<TrayDispatch>(
        Instance_, SmallIcon_,
        TrayDispatch::Window{Window_, [this] { WriteSettings(); }, [this] { EndRun(); },
                             [this] { return Session_->Folder().CurrentPath(); }});
    Tray_->AddIcon();
    Sign_.Create(Window_, Instance_);
    ShowFailures();
    UpdateData();
    // Keys go to the window itself until the user picks a control in view.
    SetFocus(Window_);
}

void QueueWindow::UpdateData() {
    const struct {
        int Id;
        std::int32_t Value;
    } boxes[] = {{IDC_COLOR_R, Settings_.Color_R},
                 {IDC_ALPHA, Settings_.Transparent},
                 {IDC_COLOR_B, Settings_.Color_B},
                 {IDC_COLOR_G, Settings_.Color_G}};
    for (const auto& box : boxes) {
        SetDlgItemTextW(Window_, box.Id, std::to_wstring(box.Value).c_str());
    }
    SetDlgItemTextW(Window_, IDC_NEW_TASK, L"");
}

void QueueWindow::ShowView() {
    const QueueView view = Session_->ComputeView();
    const HWND list = Item(IDC_NEXT_LIST);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    ListTexts_.clear();
    for (int i = 0; i < view.OtherCount(); ++i) {
        ListTexts_.emplace_back(view.Others[static_cast<std::size_t>(i)]);
        const std::wstring item = WideFromAnsi(ListTexts_.back());
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, view.OtherCount() > 0 ? 0 : static_cast<WPARAM>(-1), 0);
    SetDlgItemTextW(Window_, IDC_NOW_TEXT, WideFromAnsi(view.DisplayText).c_str());
    SetDlgItemTextW(Window_, IDC_COUNT, std::to_wstring(view.Count).c_str());
}

void QueueWindow::OnAdd() {
    const std::string text = NewTaskText(AnsiFromWide(WindowText(Item(IDC_NEW_TASK))));
    const CommandOutcome outcome = Session_->Add(text);
    if (!text.empty() && !outcome.QueueFull) {
        SetDlgItemTextW(Window_, IDC_NEW_TASK, L"");
    }
    Show(outcome);
    if (outcome.QueueFull) { // the typing stays in the box so that nothing the user wrote is lost
        Message(L"最大数登録されています。", MB_OK);
        // The notice ran its own loop: an outside edit saved meanwhile is loaded now.
        Show(Session_->Sync());
    }
}

void QueueWindow::OnDel() {
    const std::string shown = Session_->CurrentText();
    if (shown.empty()) {
        return;
    }
    Show(Session_->Del(shown));
}

void QueueWindow::OnSkip() {
    Show(Session_->Skip());
}

void QueueWindow::OnSelchangeNextList() {
    const LRESULT index = SendMessageW(Item(IDC_NEXT_LIST), CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= ListTexts_.size()) {
        return;
    }
    const std::string text = ListTexts_[static_cast<std::size_t>(index)];
    Show(Session_->Select(text));
    WriteSettings();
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

void QueueWindow::Show(const CommandOutcome& outcome) {
    if (outcome.ViewChanged) {
        ShowView();
    }
    ShowFailures();
}

void QueueWindow::ShowFailures() {
    Sign_.Show(FailureLines(*Session_));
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

void QueueWindow::OnKey(QueueKey key) {
    switch (key) {
    case QueueKey::Del:
        if (View_.InView(IDC_DEL)) {
            OnDel();
        }
        break;
    case QueueKey::Skip:
        if (View_.InView(IDC_SKIP)) {
            OnSkip();
        }
        break;
    case QueueKey::Add:
        if (View_.InView(IDC_ADD)) {
            OnAdd();
        }
        break;
    case QueueKey::EntryPanel:
        // The arrow in view says which way: open from compact, close from either panel.
        for (Arrow arrow : {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::CloseSettings}) {
            if (View_.InView(ArrowId(arrow))) {
                ApplyMode(View_.Modes().Click(arrow));
                break;
            }
        }
        break;
    case QueueKey::Fold:
        ToggleFold();
        break;
    case QueueKey::List:
        if (View_.InView(IDC_NEXT_LIST)) {
            SetFocus(Item(IDC_NEXT_LIST));
            SendMessageW(Item(IDC_NEXT_LIST), CB_SHOWDROPDOWN, TRUE, 0);
        }
        break;
    }
}

void QueueWindow::ApplyMode(const ModeChange& change) {
    View_.Apply(change, [this] { WriteSettings(); });
}

void QueueWindow::OnArrow(Arrow arrow) {
    Gestures_.ArrowClicked();
    ApplyMode(View_.Modes().Click(arrow));
}

void QueueWindow::OnLButtonDown(LPARAM where) {
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    ClientToScreen(Window_, &at);
    Gestures_.Press(at.x, at.y);
}

void QueueWindow::OnMouseMove(WPARAM buttons, LPARAM where) {
    if (!(buttons & MK_LBUTTON)) {
        return;
    }
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    ClientToScreen(Window_, &at);
    const int distance = std::max(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
    if (Gestures_.Move(at.x, at.y, distance) == SurfaceAction::StartMove) {
        // The system's own move, as a press on a caption would start it.
        ReleaseCapture();
        Gestures_.Release();
        View_.Settle();
        PostMessageW(Window_, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    }
}

void QueueWindow::OnLButtonDblClk() {
    if (Gestures_.DoubleClick() == SurfaceAction::ToggleFold) {
        ToggleFold();
    }
}

void QueueWindow::ToggleFold() {
    ModeChange change = View_.Modes().ToggleFold();
    Settings_.Square = View_.Modes().Folded() ? 1 : 0;
    ApplyMode(change);
}

void QueueWindow::MakeBackgroundBrush() {
    if (BackgroundBrush_) {
        DeleteObject(BackgroundBrush_);
    }
    BackgroundBrush_ = CreateSolidBrush(
        RGB(Settings_.Color_R & 0xFF, Settings_.Color_G & 0xFF, Settings_.Color_B & 0xFF));
}

void QueueWindow::SetOpacity(int alpha) {
    SetLayeredWindowAttributes(Window_, 0, static_cast<BYTE>(alpha & 0xFF), LWA_ALPHA);
}

void QueueWindow::OnApply() {
    const std::string red = AnsiFromWide(WindowText(Item(IDC_COLOR_R)));
    const std::string green = AnsiFromWide(WindowText(Item(IDC_COLOR_G)));
    const std::string blue = AnsiFromWide(WindowText(Item(IDC_COLOR_B)));
    const std::string alpha = AnsiFromWide(WindowText(Item(IDC_ALPHA)));
    const ExchangeResult taken = ExchangeSettings(Settings_, {red, green, blue, alpha});
    Settings_ = taken.Taken;
    if (taken.Refusal) {
        RefuseBox(BoxId(taken.Refusal->Box), taken.Refusal->Message);
        return;
    }
    if (const auto refusal = ExchangeNewTask(AnsiFromWide(WindowText(Item(IDC_NEW_TASK))))) {
        RefuseBox(BoxId(refusal->Box), refusal->Message);
        return;
    }
    SetOpacity(AppliedOpacity(Settings_.Transparent));
    MakeBackgroundBrush();
    RedrawWindow(Window_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    WriteSettings();
}

bool QueueWindow::RefuseBox(int id, const std::string& message) {
    Message(WideFromUtf8(message), MB_OK | MB_ICONEXCLAMATION);
    const HWND box = Item(id);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    return false;
}

void QueueWindow::WriteSettings() {
    RECT r{};
    GetWindowRect(Window_, &r);
    Session_->SaveSettings(Settings_, r.left, r.top);
    ShowFailures();
}

void QueueWindow::OnCancel() {
    EndRun();
}

void QueueWindow::OnFolderChanged() {
    // Our own saves change nothing the session has not seen: they cost one look, not a read.
    if (Session_->NeedsSync()) {
        Show(Session_->Sync());
    }
}

bool QueueWindow::EndRun() {
    if (Ended_) {
        return true;
    }
    if (!MayEnd()) {
        return false;
    }
    Ended_ = true;
    if (Tray_) {
        Tray_->RemoveIcon();
    }
    DestroyWindow(Window_);
    return true;
}

// A list that could not be saved is tried once more; if that fails too, the user decides.
bool QueueWindow::MayEnd() {
    if (!Session_->HasUnsaved()) {
        return true;
    }
    Show(Session_->Sync());
    if (!Session_->HasUnsaved()) {
        return true;
    }
    std::wstring text = WideFromUtf8(UnsavedWarning(
        *Session_, [](std::string_view task) { return Utf8FromWide(WideFromAnsi(task)); }));
    enum { QUIT_BUTTON = 100, STAY_BUTTON = 101 };
    const TASKDIALOG_BUTTON buttons[] = {{QUIT_BUTTON, L"終了する"}, {STAY_BUTTON, L"戻る"}};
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
        text += L"\n\n終了しますか?";
        chosen = MessageBoxW(Window_, text.c_str(), Caption_.c_str(),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES
                     ? QUIT_BUTTON
                     : STAY_BUTTON;
    }
    return chosen == QUIT_BUTTON;
}

void QueueWindow::Message(const std::wstring& text, UINT flags) {
    MessageBoxW(Window_, text.c_str(), Caption_.c_str(), flags);
}

} // namespace murvel
