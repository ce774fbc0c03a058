#include "files/TemporaryName.h"

namespace murvel {

std::optional<std::string> LeafOfTemporary(std::string_view name, std::string_view suffix) {
    constexpr std::size_t LETTERS = 8;
    const std::size_t tail = 1 + LETTERS + suffix.size(); // the dot, the letters, the suffix
    if (name.size() < 2 + tail || name.front() != '.' || name[name.size() - tail] != '.' ||
        name.substr(name.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    for (std::size_t i = name.size() - tail + 1; i < name.size() - suffix.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) {
            return std::nullopt;
        }
    }
    return std::string(name.substr(1, name.size() - tail - 1));
}

} // namespace murvel
