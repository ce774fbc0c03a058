#include "controller/NewTaskFit.h"

#include "text/TextCut.h"

#include <algorithm>

namespace murvel {

std::optional<NewTaskFit> FitNewTask(std::string_view text, std::size_t cursor, std::size_t limit) {
    cursor = std::min(cursor, text.size());
    if (text.size() <= limit) {
        return NewTaskFit{std::string(text), cursor};
    }
    const std::string_view head = text.substr(0, cursor);
    const std::string_view tail = text.substr(cursor);
    if (tail.size() > limit) {
        return std::nullopt;
    }
    const std::string_view kept = CutToWholeChars(head, limit - tail.size());
    return NewTaskFit{std::string(kept) + std::string(tail), kept.size()};
}

} // namespace murvel
