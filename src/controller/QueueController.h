#pragma once

#include "controller/QueueKeyLetters.h"
#include "controller/ScreenFit.h"
#include "controller/SurfaceGestures.h"
#include "controller/WindowModes.h"
#include "controller/WindowView.h"
#include "session/QueueSession.h"
#include "settings/Settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/// Converts a text of the system's bytes to UTF-8 (the identity where the system's is UTF-8).
using TextToUtf8 = std::function<std::string(std::string_view)>;
/// Milliseconds on a clock that never goes back.
using MonotonicClock = std::function<long long()>;

/** The steady clock of the system, in milliseconds. */
long long SteadyMilliseconds();

/**
 * Every rule of the queue window, without a toolkit: it owns the session on the working folder,
 * the settings, the mode, the gestures and the placement, takes every event a window can get
 * and tells the window what to do through its view. Each front end turns its toolkit's events
 * into these calls and carries out what the view is asked.
 */
class QueueController final {
public:
    /** How long before a menu says it opens the window may have lost the keys to it. */
    static constexpr int MENU_FOCUS_GRACE_MS = 1000;

    QueueController(
        WindowView& view, const std::filesystem::path& folder,
        TextToUtf8 toUtf8 = [](std::string_view text) { return std::string(text); },
        MonotonicClock clock = SteadyMilliseconds);
    QueueController(const QueueController&) = delete;
    QueueController& operator=(const QueueController&) = delete;

    /** Start-up: settings, look, placement, the watch, the task list, the view, the boxes. */
    void Start();

    /** Add: the new-task box's text, cut to a task, stored; the box emptied unless refused. */
    void OnAdd();
    /** Del: finishes the task shown, if there is one. */
    void OnDel();
    void OnSkip();
    /** The user chose the item at index of the list last shown. */
    void OnChoose(int index);
    /** A click on an arrow. */
    void OnArrow(Arrow arrow);
    /** A left press on the surface, at a screen point. */
    void OnPress(ScreenPoint at);
    /** The pointer moved with the button down: the pressed point when a move starts now. */
    std::optional<ScreenPoint> OnDrag(ScreenPoint at, int dragDistance);
    void OnRelease();
    /** A left double-click on the surface. */
    void OnDoubleClick();
    /** Folds to the square, or unfolds to the compact strip. */
    void OnFold();
    /** Apply: takes the settings boxes; a refusal names its box. */
    void OnApply();
    /** A key of the strip; it acts only on a control in view. */
    void OnKey(QueueKey key);
    /** Enter with the focus on a control (a template id): false when it is not the window's. */
    bool OnEnter(int focusedId);
    /**
     * The tray's menu is about to run (ours, or one a host draws), and ours has ended. A host's
     * menu may take the keys before it says it opens: a window that lost the front at most
     * MENU_FOCUS_GRACE_MS before still counts as in front for 表示.
     */
    void OnMenuOpening();
    void OnMenuClosed();
    /** The window came to the front with the keys, or lost them. */
    void OnFrontChanged(bool inFront);
    /** Where a menu asked for at a point opens: the point, kept on the screens. */
    ScreenPoint MenuPoint(ScreenPoint asked) const;
    /** The tray icon's show-or-hide gesture. */
    void OnTrayActivated();
    /** A command of the tray menu (ID_TRAY_*); the settings are written first. */
    void OnTrayCommand(int id);
    /**
     * The folder or the task list changed (name: what changed in the folder, empty when the
     * watch cannot tell); the change is taken once it has been quiet. The program's own
     * temporary files change nothing, and a failed save is tried again once a second at most.
     */
    void OnFolderEvent(std::string_view name = {});
    void OnQuietAfterChange();
    /** Escape, or closing through the system: ends the run without writing the settings. */
    void OnCancel();
    /**
     * The system ends the run (a signal, the session's end, the display gone): what is unsaved
     * is tried once more, without a question and without writing the settings. Returns the
     * lines (UTF-8, each ending in a newline) naming what could still not be saved, for
     * standard error; the front end ends the program. Nothing after the run has ended.
     */
    std::string EndBySystem();
    /** Ends the run, unless changes are unsaved and the user stays; true when it ended. */
    bool EndRun();
    /** Shows the failure sign again, for a view that was not ready for it at the start. */
    void ShowFailures();
    /** Writes the settings with the corner the window shows now. */
    void WriteSettings();

    const QueueSession& Session() const { return Session_; }
    const Settings& CurrentSettings() const { return Settings_; }
    const WindowModes& Modes() const { return Modes_; }
    bool FailureShown() const { return Sign_.Failing; }
    bool Ended() const { return Ended_; }

private:
    void ApplyMode(const ModeChange& change);
    void SizeWindow(WindowSize size);
    void ShowLook();
    void ShowView();
    void Show(const CommandOutcome& outcome);
    bool MayEnd();
    void ShowOrHide();
    void OpenOrTell(const std::filesystem::path& path);
    bool Retrying() const;

    WindowView& View_;
    QueueSession Session_;
    TextToUtf8 ToUtf8_;
    MonotonicClock Clock_;
    std::optional<long long> LastRetry_; // when a failed save was last tried again
    Settings Settings_;
    WindowModes Modes_{false};
    SurfaceGestures Gestures_;
    ScreenFit Fit_;
    std::vector<std::string> Others_; // the list's items as the slots hold them
    FailureSignView Sign_;
    std::optional<bool> InFrontBeforeMenu_;   // from the menu's opening to its 表示 or end
    std::optional<std::int64_t> LeftFrontAt_; // when the window last lost the keys
    WindowSize Size_;                         // as the window shows now
    bool Ended_ = false;
    // A conflict copy merged since the user's last command, told in the sign's tool tip.
    std::size_t MergesSeen_ = 0;
    bool MergeNoted_ = false;
};

} // namespace murvel
