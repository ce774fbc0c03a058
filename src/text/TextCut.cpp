#include "text/TextCut.h"

#include "text/TextCharLength.h"

namespace murvel {

std::size_t WholeCharPrefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        // Nothing is cut, so no character can be split.
        return text.size();
    }
    std::size_t kept = 0;
    while (kept < text.size()) {
        const std::size_t n = TextCharLength(text, kept);
        if (kept + n > maxBytes) {
            break;
        }
        kept += n;
    }
    return kept;
}

} // namespace murvel
