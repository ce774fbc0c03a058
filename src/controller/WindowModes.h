#pragma once

namespace murvel {

/// The four sizes of the queue window.
enum class WindowMode { Square, Compact, Entry, Settings };

/// The four arrows that switch between the unfolded modes.
enum class Arrow { OpenEntry, CloseEntry, OpenSettings, CloseSettings };

/// When a change of mode writes the settings file.
enum class SettingsWrite { Never, AfterResize, BeforeResize };

/// Width and height of the whole window, in pixels.
struct WindowSize {
    int Width = 0;
    int Height = 0;
};

/// What a change of mode asks the window to do, in this order: arrows and label, write (when
/// before), resize, focus, write (when after).
struct ModeChange {
    bool Changed = false;
    WindowMode To = WindowMode::Compact;
    WindowSize Size;
    SettingsWrite Write = SettingsWrite::Never;
    bool FocusNewTask = false; ///< the entry box takes the keyboard focus
};

/** The size of a mode. */
WindowSize SizeOf(WindowMode mode);

/**
 * The window's modes as the arrows and the fold leave them: the mode, whether each arrow is
 * shown (an arrow out of the mode's height may stay shown; it cannot be reached), and whether
 * the "Now:" label is. No toolkit: every front end applies the changes to its own controls.
 */
class WindowModes final {
public:
    /** Start-up: the square when folded, compact otherwise; every arrow shown. */
    explicit WindowModes(bool folded);

    /** A click on an arrow; unchanged (Changed false) when the arrow is not in view. */
    ModeChange Click(Arrow arrow);
    /** A double-click on the surface: folds, or unfolds to compact. */
    ModeChange ToggleFold();

    WindowMode Mode() const { return Mode_; }
    bool Folded() const { return Mode_ == WindowMode::Square; }
    bool ArrowShown(Arrow arrow) const { return Shown_[static_cast<int>(arrow)]; }
    /** Shown and within the mode's height: what a click can reach. */
    bool ArrowInView(Arrow arrow) const;
    bool NowLabelShown() const { return !Folded(); }

private:
    ModeChange Enter(WindowMode mode, SettingsWrite write, bool focus);
    void Show(Arrow arrow, bool shown) { Shown_[static_cast<int>(arrow)] = shown; }

    WindowMode Mode_;
    bool Shown_[4] = {true, true, true, true};
};

} // namespace murvel
