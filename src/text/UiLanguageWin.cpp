#include "text/UiText.h"

#include <windows.h>

#include <cstdlib>

namespace murvel {

Language SystemLanguage() {
    const char* asked = std::getenv("MURVEL_LANG");
    // The user's display language, not the locale of numbers and dates.
    const bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
    return LanguageFor(asked == nullptr ? "" : asked, japanese ? "ja" : "en");
}

} // namespace murvel
