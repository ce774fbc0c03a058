#include "files/ConflictCopyName.h"

#include <cstddef>

namespace murvel {

namespace {

bool Digits(std::string_view text, std::size_t count) {
    if (text.size() != count) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Takes prefix off the front of text; false, text untouched, when it is not there.
bool Take(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// "YYYY-MM-DD" at the start of text, taken off.
bool TakeDashedDate(std::string_view& text) {
    if (text.size() < 10 || !Digits(text.substr(0, 4), 4) || text[4] != '-' ||
        !Digits(text.substr(5, 2), 2) || text[7] != '-' || !Digits(text.substr(8, 2), 2)) {
        return false;
    }
    text.remove_prefix(10);
    return true;
}

// ".sync-conflict-YYYYMMDD-HHMMSS-XXXXXXX", the last part the first letters of a device's ID.
bool SyncConflictMark(std::string_view mark) {
    if (!Take(mark, ".sync-conflict-") || mark.size() != 8 + 1 + 6 + 1 + 7) {
        return false;
    }
    if (!Digits(mark.substr(0, 8), 8) || mark[8] != '-' || !Digits(mark.substr(9, 6), 6) ||
        mark[15] != '-') {
        return false;
    }
    for (const char c : mark.substr(16)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
            return false;
        }
    }
    return true;
}

// " (conflicted copy [NAME ]YYYY-MM-DD HHMMSS)".
bool ConflictedCopyMark(std::string_view mark) {
    if (!Take(mark, " (conflicted copy ") || mark.size() < 10 + 1 + 6 + 1 || mark.back() != ')') {
        return false;
    }
    mark.remove_suffix(1);
    std::string_view stamp = mark.substr(mark.size() - 17);
    const std::string_view user = mark.substr(0, mark.size() - 17);
    if (!user.empty() && (user.back() != ' ' || user.size() < 2)) {
        return false;
    }
    return TakeDashedDate(stamp) && Take(stamp, " ") && Digits(stamp, 6);
}

// " (NAME's conflicted copy YYYY-MM-DD)", then perhaps " (N)".
bool NamedConflictedCopyMark(std::string_view mark) {
    if (!Take(mark, " (")) {
        return false;
    }
    if (mark.size() >= 4 && mark.back() == ')') {
        // A number the tool added when the name was taken already.
        const std::size_t open = mark.rfind(" (");
        if (open != std::string_view::npos && open + 3 < mark.size() &&
            Digits(mark.substr(open + 2, mark.size() - open - 3), mark.size() - open - 3) &&
            mark.substr(0, open).back() == ')') {
            mark = mark.substr(0, open);
        }
    }
    constexpr std::string_view words = "'s conflicted copy ";
    const std::size_t at = mark.rfind(words);
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    std::string_view stamp = mark.substr(at + words.size());
    return TakeDashedDate(stamp) && stamp == ")";
}

} // namespace

bool IsConflictCopyOf(std::string_view name, std::string_view file) {
    const std::size_t dot = file.rfind('.');
    const std::string_view stem = file.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
    if (name.size() <= file.size() || name.substr(0, stem.size()) != stem ||
        name.substr(name.size() - ext.size()) != ext) {
        return false;
    }
    const std::string_view mark = name.substr(stem.size(), name.size() - stem.size() - ext.size());
    return SyncConflictMark(mark) || ConflictedCopyMark(mark) || NamedConflictedCopyMark(mark);
}

} // namespace murvel
