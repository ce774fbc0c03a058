#pragma once

#include <optional>

namespace murvel {

/// One key of the strip and what it does.
enum class QueueKey { Del, Skip, Add, EntryPanel, Fold, List, SettingsPanel };

constexpr QueueKey ALL_QUEUE_KEYS[] = {QueueKey::Del,          QueueKey::Skip, QueueKey::Add,
                                       QueueKey::EntryPanel,   QueueKey::Fold, QueueKey::List,
                                       QueueKey::SettingsPanel};

/**
 * The letter that presses a key together with Alt, on every front end: an Alt chord types into
 * no box. Alt+D Del, Alt+S Skip, Alt+A Add, Alt+E the entry panel, Alt+F fold, Alt+N the list,
 * Alt+T the settings panel. Shift+F10 and the Menu key open the tray's menu from anywhere in the
 * window, the focused box's own menu never.
 */
constexpr char LetterOf(QueueKey key) {
    switch (key) {
    case QueueKey::Del:
        return 'D';
    case QueueKey::Skip:
        return 'S';
    case QueueKey::Add:
        return 'A';
    case QueueKey::EntryPanel:
        return 'E';
    case QueueKey::Fold:
        return 'F';
    case QueueKey::List:
        return 'N';
    case QueueKey::SettingsPanel:
        return 'T';
    }
    return '\0';
}

/// The key an upper-case letter presses with Alt, if any.
constexpr std::optional<QueueKey> KeyOfLetter(char letter) {
    for (QueueKey key : ALL_QUEUE_KEYS) {
        if (LetterOf(key) == letter)
            return key;
    }
    return std::nullopt;
}

} // namespace murvel
