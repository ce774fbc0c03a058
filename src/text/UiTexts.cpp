#include "text/UiTexts.h"

namespace murvel {

std::string_view LocalCaption(std::string_view caption) {
    for (const UiText* text : {&CAPTION_BACKGROUND, &CAPTION_RED, &CAPTION_GREEN, &CAPTION_BLUE,
                               &CAPTION_OPACITY, &CAPTION_APPLY}) {
        if (text->Japanese == caption)
            return text->Text();
    }
    return caption;
}

} // namespace murvel
