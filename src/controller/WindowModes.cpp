#include "controller/WindowModes.h"

namespace murvel {

WindowSize SizeOf(WindowMode mode) {
    switch (mode) {
    case WindowMode::Square:
        return {30, 30};
    case WindowMode::Compact:
        return {420, 72};
    case WindowMode::Entry:
        return {420, 115};
    case WindowMode::Settings:
        return {420, 150};
    }
    return {420, 72};
}

WindowModes::WindowModes(bool folded) : Mode_(folded ? WindowMode::Square : WindowMode::Compact) {}

bool WindowModes::ArrowInView(Arrow arrow) const {
    if (!ArrowShown(arrow)) {
        return false;
    }
    // Each arrow stands on the rows of one mode; a smaller mode cuts it off.
    switch (arrow) {
    case Arrow::OpenEntry:
        return Mode_ != WindowMode::Square;
    case Arrow::CloseEntry:
    case Arrow::OpenSettings:
        return Mode_ == WindowMode::Entry || Mode_ == WindowMode::Settings;
    case Arrow::CloseSettings:
        return Mode_ == WindowMode::Settings;
    }
    return false;
}

ModeChange WindowModes::Enter(WindowMode mode, SettingsWrite write, bool focus) {
    Mode_ = mode;
    ModeChange change;
    change.Changed = true;
    change.To = mode;
    change.Size = SizeOf(mode);
    change.Write = write;
    change.FocusNewTask = focus;
    return change;
}

ModeChange WindowModes::Click(Arrow arrow) {
    if (!ArrowInView(arrow)) {
        return {};
    }
    switch (arrow) {
    case Arrow::OpenEntry:
        Show(Arrow::OpenEntry, false);
        Show(Arrow::CloseEntry, true);
        Show(Arrow::OpenSettings, true);
        return Enter(WindowMode::Entry, SettingsWrite::AfterResize, true);
    case Arrow::CloseEntry:
        Show(Arrow::OpenEntry, true);
        Show(Arrow::CloseEntry, false);
        return Enter(WindowMode::Compact, SettingsWrite::AfterResize, false);
    case Arrow::OpenSettings:
        Show(Arrow::OpenEntry, false);
        Show(Arrow::OpenSettings, false);
        Show(Arrow::CloseEntry, false);
        return Enter(WindowMode::Settings, SettingsWrite::Never, false);
    case Arrow::CloseSettings:
        // Straight back to compact, not to the entry panel.
        Show(Arrow::OpenEntry, true);
        Show(Arrow::CloseEntry, false);
        Show(Arrow::OpenSettings, false);
        return Enter(WindowMode::Compact, SettingsWrite::BeforeResize, false);
    }
    return {};
}

ModeChange WindowModes::ToggleFold() {
    if (Folded()) {
        // Unfolding always leads to compact, whatever was open before folding.
        Show(Arrow::OpenEntry, true);
        return Enter(WindowMode::Compact, SettingsWrite::AfterResize, false);
    }
    return Enter(WindowMode::Square, SettingsWrite::AfterResize, false);
}

} // namespace murvel
