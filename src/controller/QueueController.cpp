#include "controller/QueueController.h"

#include "controller/ControlIds.h"
#include "controller/TrayCommands.h"
#include "controller/WindowTexts.h"
#include "files/FailureText.h"
#include "queue/CompletionLog.h"
#include "queue/NewTaskText.h"
#include "queue/TaskListFile.h"
#include "session/SessionReport.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace murvel {

long long SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QueueController::QueueController(WindowView& view, const std::filesystem::path& folder,
                                 TextToUtf8 toUtf8, MonotonicClock clock)
    : View_(view), Session_(folder), ToUtf8_(std::move(toUtf8)), Clock_(std::move(clock)) {
    Sign_.Colour = {FAILURE_RED_R, FAILURE_RED_G, FAILURE_RED_B};
}

void QueueController::Start() {
    Session_.LoadSettings(Settings_);
    ShowLook();
    Modes_ = WindowModes(Settings_.Square != 0);
    const WindowSize size = View_.DeviceSize(SizeOf(Modes_.Mode()));
    // The file keeps device pixels, so that it opens the window at the same spot at any scale.
    const ScreenPoint stored = View_.FromDevicePoint({Settings_.Left, Settings_.Top});
    const ScreenPoint corner = ScreenFit::StartCorner(stored, size, View_.Screens());
    Size_ = size;
    View_.ShowAt(corner, size);
    View_.ShowMode(Modes_);
    // Watched before the list is read: a change between the two is not missed.
    View_.Watch(Session_.Folder().CurrentPath());
    Session_.Start();
    ShowView();
    ShowFailures();
    View_.ShowSettings(Settings_);
    // Keys go to the window itself until the user picks a control in view.
    View_.FocusWindow();
}

void QueueController::ShowLook() {
    View_.SetLook({Settings_.Color_R & 0xFF, Settings_.Color_G & 0xFF, Settings_.Color_B & 0xFF},
                  AppliedOpacity(Settings_.Transparent) & 0xFF);
}

void QueueController::ShowView() {
    const QueueView view = Session_.ComputeView();
    Others_.assign(view.Others.begin(), view.Others.begin() + view.OtherCount());
    View_.ShowQueue(view);
    View_.ShowTips(TipsFor(ToUtf8_(view.CurrentText), view.Count, View_.TrayTipLimit()));
}

void QueueController::Show(const CommandOutcome& outcome) {
    if (outcome.ViewChanged)
        ShowView();
    ShowFailures();
}

void QueueController::ShowFailures() {
    Sign_.Lines = FailureLines(Session_);
    Sign_.Failing = !Sign_.Lines.empty();
    if (Session_.MergedCopies() != MergesSeen_) {
        MergesSeen_ = Session_.MergedCopies();
        MergeNoted_ = true;
    }
    if (MergeNoted_)
        Sign_.Lines.emplace_back(MERGED_COPY_NOTE);
    View_.ShowFailures(Sign_);
}

void QueueController::OnAdd() {
    MergeNoted_ = false;
    const std::string text = NewTaskText(View_.BoxText(SettingsBox::NewTask));
    const CommandOutcome outcome = Session_.Add(text);
    if (!text.empty() && !outcome.QueueFull)
        View_.ClearNewTask();
    Show(outcome);
    if (outcome.QueueFull) { // the typing stays in the box so that nothing the user wrote is lost
        View_.Notice(std::string(QUEUE_FULL_NOTICE), NoticeKind::Plain);
        // The notice ran its own loop: an outside edit saved meanwhile is loaded now.
        Show(Session_.Sync());
    }
}

void QueueController::OnDel() {
    MergeNoted_ = false;
    const std::string shown = Session_.CurrentText();
    if (shown.empty())
        return;
    Show(Session_.Del(shown));
}

void QueueController::OnSkip() {
    MergeNoted_ = false;
    Show(Session_.Skip());
}

void QueueController::OnChoose(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Others_.size())
        return;
    MergeNoted_ = false;
    const std::string text = Others_[static_cast<std::size_t>(index)];
    Show(Session_.Select(text));
    WriteSettings();
}

void QueueController::OnArrow(Arrow arrow) {
    Gestures_.ArrowClicked();
    ApplyMode(Modes_.Click(arrow));
}

void QueueController::OnPress(ScreenPoint at) {
    Gestures_.Press(at.X, at.Y);
}

std::optional<ScreenPoint> QueueController::OnDrag(ScreenPoint at, int dragDistance) {
    if (Gestures_.Move(at.X, at.Y, dragDistance) != SurfaceAction::StartMove)
        return std::nullopt;
    // Where the user drags the window is its place from now on.
    Fit_.Settle();
    return ScreenPoint{Gestures_.PressX(), Gestures_.PressY()};
}

void QueueController::OnRelease() {
    Gestures_.Release();
}

void QueueController::OnDoubleClick() {
    if (Gestures_.DoubleClick() == SurfaceAction::ToggleFold)
        OnFold();
}

void QueueController::OnFold() {
    const ModeChange change = Modes_.ToggleFold();
    Settings_.Square = Modes_.Folded() ? 1 : 0;
    ApplyMode(change);
}

// The order a change asks for: arrows and label, a write before, the size, the focus, a write
// after.
void QueueController::ApplyMode(const ModeChange& change) {
    if (!change.Changed)
        return;
    View_.ShowMode(Modes_);
    if (change.Write == SettingsWrite::BeforeResize)
        WriteSettings();
    SizeWindow(change.Size);
    if (change.FocusNewTask)
        View_.FocusBox(SettingsBox::NewTask, false);
    if (change.Write == SettingsWrite::AfterResize)
        WriteSettings();
}

void QueueController::SizeWindow(WindowSize size) {
    const WindowSize shown = View_.DeviceSize(size);
    const ScreenPoint corner = Fit_.Fit(View_.Corner(), Size_, shown, View_.Screens());
    Size_ = shown;
    View_.Resize(corner, shown);
}

void QueueController::OnApply() {
    const std::string red = View_.BoxText(SettingsBox::Red);
    const std::string green = View_.BoxText(SettingsBox::Green);
    const std::string blue = View_.BoxText(SettingsBox::Blue);
    const std::string alpha = View_.BoxText(SettingsBox::Alpha);
    const ExchangeResult taken = ExchangeSettings(Settings_, {red, green, blue, alpha});
    Settings_ = taken.Taken;
    std::optional<ExchangeRefusal> refusal = taken.Refusal;
    if (!refusal)
        refusal = ExchangeNewTask(View_.BoxText(SettingsBox::NewTask));
    if (refusal) {
        View_.Notice(refusal->Message, NoticeKind::Warning);
        View_.FocusBox(refusal->Box, true);
        return;
    }
    ShowLook();
    WriteSettings();
}

void QueueController::OnKey(QueueKey key) {
    switch (key) {
    case QueueKey::Del:
        if (View_.InView(IDC_DEL))
            OnDel();
        break;
    case QueueKey::Skip:
        if (View_.InView(IDC_SKIP))
            OnSkip();
        break;
    case QueueKey::Add:
        if (View_.InView(IDC_ADD))
            OnAdd();
        break;
    case QueueKey::EntryPanel:
        // The arrow in view says which way: open from compact, close from either panel.
        for (Arrow arrow : {Arrow::OpenEntry, Arrow::CloseEntry, Arrow::CloseSettings}) {
            if (Modes_.ArrowInView(arrow)) {
                ApplyMode(Modes_.Click(arrow));
                break;
            }
        }
        break;
    case QueueKey::Fold:
        OnFold();
        break;
    case QueueKey::List:
        if (View_.InView(IDC_NEXT_LIST))
            View_.OpenList();
        break;
    case QueueKey::SettingsPanel:
        // Open by way of the entry panel, as the arrows go; close back to compact.
        if (Modes_.Mode() == WindowMode::Settings) {
            ApplyMode(Modes_.Click(Arrow::CloseSettings));
            break;
        }
        if (Modes_.Mode() == WindowMode::Compact)
            ApplyMode(Modes_.Click(Arrow::OpenEntry));
        if (Modes_.Mode() == WindowMode::Entry)
            ApplyMode(Modes_.Click(Arrow::OpenSettings));
        break;
    }
}

bool QueueController::OnEnter(int focusedId) {
    // Enter never ends the program: it adds from the entry box, applies from a settings box.
    switch (focusedId) {
    case IDC_NEW_TASK:
        OnAdd();
        return true;
    case IDC_COLOR_R:
    case IDC_COLOR_G:
    case IDC_COLOR_B:
    case IDC_ALPHA:
        OnApply();
        return true;
    default:
        return false;
    }
}

void QueueController::OnMenuOpening() {
    // Whether the window was in front before the menu took the keys tells 表示 what to do. A
    // host that draws the menu itself may have taken them already, before it says so.
    const bool justLeft = LeftFrontAt_ && View_.Shown() &&
                          View_.Milliseconds() - *LeftFrontAt_ <= MENU_FOCUS_GRACE_MS;
    InFrontBeforeMenu_ = View_.InFront() || justLeft;
}

void QueueController::OnMenuClosed() {
    InFrontBeforeMenu_.reset();
}

void QueueController::OnFrontChanged(bool inFront) {
    if (inFront)
        LeftFrontAt_.reset();
    else if (!LeftFrontAt_)
        LeftFrontAt_ = View_.Milliseconds();
}

ScreenPoint QueueController::MenuPoint(ScreenPoint asked) const {
    return ScreenFit::OnScreen(asked, View_.Screens());
}

void QueueController::OnTrayActivated() {
    ShowOrHide();
}

void QueueController::ShowOrHide() {
    View_.SetShown(!View_.Shown());
}

void QueueController::OnTrayCommand(int id) {
    if (id < ID_TRAY_FIRST || id > ID_TRAY_LAST)
        return;
    WriteSettings();
    const std::filesystem::path folder = Session_.Folder().CurrentPath();
    switch (id) {
    case ID_TRAY_SHOW:
        // Shown but not in front (covered, or another window has the keys): bring it forward
        // rather than hide what the user is looking for.
        if (View_.Shown() && !InFrontBeforeMenu_.value_or(View_.InFront()))
            View_.BringForward();
        else
            ShowOrHide();
        // A host's menu never says it has ended: what it saw goes with its command.
        InFrontBeforeMenu_.reset();
        break;
    case ID_TRAY_LIST:
        OpenOrTell(folder / TASK_LIST_FILE);
        break;
    case ID_TRAY_LOG:
        OpenOrTell(folder / COMPLETION_LOG_FILE);
        break;
    case ID_TRAY_HELP:
        View_.ShowAbout(folder);
        break;
    case ID_TRAY_EXIT:
        EndRun();
        break;
    default:
        break;
    }
}

void QueueController::OpenOrTell(const std::filesystem::path& path) {
    const std::optional<std::string> reason = View_.Open(path);
    if (!reason)
        return;
    View_.Notice(OpenFailureText(path.u8string(), *reason), NoticeKind::Warning);
    // Keys go back to the window the notice came from, whatever the window manager chose.
    if (View_.Shown())
        View_.BringForward();
}

void QueueController::OnFolderEvent(std::string_view name) {
    // Each try of a save that fails on a full disk makes and removes a temporary file: were
    // those changes taken, the retries would feed themselves.
    if (IsOwnTemporaryName(name))
        return;
    long long wait = OUTSIDE_EDIT_WAIT_MS;
    if (Retrying() && LastRetry_)
        wait = std::max(wait, *LastRetry_ + RETRY_SPACING_MS - Clock_());
    View_.StartQuietWait(static_cast<int>(wait));
}

bool QueueController::Retrying() const {
    return Session_.HasUnsaved() || !Session_.Failures().empty();
}

void QueueController::OnQuietAfterChange() {
    // A renamed folder or a replaced file ends a watch: every change renews it.
    View_.Watch(Session_.Folder().CurrentPath());
    if (Retrying())
        LastRetry_ = Clock_();
    // Our own saves change nothing the session has not seen: they cost one look, not a read.
    if (Session_.NeedsSync())
        Show(Session_.Sync());
}

void QueueController::WriteSettings() {
    const ScreenPoint corner = View_.ToDevicePoint(View_.Corner());
    Session_.SaveSettings(Settings_, corner.X, corner.Y);
    ShowFailures();
}

void QueueController::OnCancel() {
    EndRun();
}

std::string QueueController::EndBySystem() {
    if (Ended_)
        return {};
    Ended_ = true;
    if (Session_.HasUnsaved())
        Session_.Sync();
    std::string lost;
    for (const std::string& task : Session_.UnsavedTasks())
        lost += std::string(LOST_ADD) + ToUtf8_(task) + "\n";
    for (const std::string& task : Session_.UnsavedFinishes())
        lost += std::string(LOST_FINISH) + ToUtf8_(task) + "\n";
    if (!lost.empty() && !Session_.Failures().empty())
        lost += FailureLine(Session_.Failures().back(), Session_.Folder().CurrentPath()) + "\n";
    return lost;
}

bool QueueController::EndRun() {
    if (Ended_)
        return true;
    if (!MayEnd())
        return false;
    Ended_ = true;
    View_.Close();
    return true;
}

// A list that could not be saved is tried once more; if that fails too, the user decides.
bool QueueController::MayEnd() {
    if (!Session_.HasUnsaved())
        return true;
    Show(Session_.Sync());
    if (!Session_.HasUnsaved())
        return true;
    return View_.AskToEnd(UnsavedWarning(Session_, ToUtf8_));
}

} // namespace murvel
