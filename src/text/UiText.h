#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace murvel {

/// The languages Murvel speaks. Japanese is the program's first language.
enum class Language { Japanese, English };

/** The language shown for the rest of the run (texts choose by it). Set once, at start. */
void ChooseLanguage(Language language);
/** The language chosen; Japanese until ChooseLanguage is called. */
Language ChosenLanguage();

/**
 * The language for MURVEL_LANG and the locale's name: MURVEL_LANG "ja" or "en" (a prefix of a
 * locale name, such as "en_GB", counts) wins; then Japanese for a Japanese locale and for the
 * C/POSIX locale (also an empty name), English for any other.
 */
Language LanguageFor(std::string_view murvelLang, std::string_view localeName);

/** The language the environment asks for: MURVEL_LANG, then the system's own setting. */
Language SystemLanguage();

/**
 * One text the user reads, in both languages (UTF-8). It stands for the chosen language's
 * text wherever a string view is wanted.
 */
struct UiText {
    std::string_view Japanese;
    std::string_view English;

    constexpr std::string_view In(Language language) const {
        return language == Language::English ? English : Japanese;
    }
    std::string_view Text() const { return In(ChosenLanguage()); }
    operator std::string_view() const { return Text(); }
    const char* data() const { return Text().data(); }
    std::size_t size() const { return Text().size(); }
};

inline std::ostream& operator<<(std::ostream& out, const UiText& text) {
    return out << text.Text();
}

/**
 * A pattern's %1 ... %9 replaced by the values, left to right in one pass: a value's own
 * "%1" stays as it is. A mark without a value is left alone.
 */
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace murvel
