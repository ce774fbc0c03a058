#include "text/UiText.h"

#include <atomic>
#include <vector>

namespace murvel {

namespace {

// Set once at start, before any window or command runs; read by every text.
std::atomic<Language> Chosen{Language::Japanese};

// "ja", "ja_JP.UTF-8", "ja-JP": the language part of a name, before "_", "-", "." or "@".
std::string_view LanguagePart(std::string_view name) {
    return name.substr(0, name.find_first_of("_-.@"));
}

} // namespace

void ChooseLanguage(Language language) {
    Chosen.store(language);
}

Language ChosenLanguage() {
    return Chosen.load();
}

Language LanguageFor(std::string_view murvelLang, std::string_view localeName) {
    const std::string_view asked = LanguagePart(murvelLang);
    if (asked == "ja")
        return Language::Japanese;
    if (asked == "en")
        return Language::English;
    const std::string_view part = LanguagePart(localeName);
    if (part.empty() || part == "C" || part == "POSIX" || part == "ja")
        return Language::Japanese;
    return Language::English;
}

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> args(values);
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                text += args[index];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

} // namespace murvel
