#include "text/UiText.h"

#include <cstdlib>

namespace murvel {

namespace {

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

} // namespace

Language SystemLanguage() {
    // The messages' locale as the C library finds it: the first of these that is set.
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Variable(name);
        if (!locale.empty())
            break;
    }
    return LanguageFor(Variable("MURVEL_LANG"), locale);
}

} // namespace murvel
