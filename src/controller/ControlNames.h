#pragma once

#include "controller/QueueKeyLetters.h"
#include "text/UiText.h"

#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/** What a screen reader calls a control whose caption does not say it; nullptr where it does. */
const UiText* NameOfControl(int id);

/** The strip's key that a control stands for, if any: its Alt letter presses the control. */
std::optional<QueueKey> KeyOfControl(int id);

/**
 * The tip that shows a control's Alt letter, "Del (Alt+D)": the control's name, else its
 * caption (UTF-8), and the letter. Empty for a control without a key.
 */
std::string KeyHintOf(int id, std::string_view caption);

} // namespace murvel
