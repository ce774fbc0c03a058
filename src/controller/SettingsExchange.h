#pragma once

#include "settings/Settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/// The boxes the exchange takes, the settings boxes in the order it takes them, then the
/// new-task box.
enum class SettingsBox { Red, Alpha, Blue, Green, NewTask };

/// Opacity below this is applied as this, so that the window never fades out of reach.
constexpr int LOWEST_APPLIED_OPACITY = 50;

/// Why the exchange stopped: the box to focus and the message to show (UTF-8).
struct ExchangeRefusal {
    SettingsBox Box = SettingsBox::Red;
    std::string Message;
};

/// What the exchange left: the settings with every value taken before a refusal stored.
struct ExchangeResult {
    Settings Taken;
    std::optional<ExchangeRefusal> Refusal;
};

/// The box texts of the settings panel, as bytes.
struct SettingsBoxTexts {
    std::string_view Red;
    std::string_view Green;
    std::string_view Blue;
    std::string_view Alpha;
};

/**
 * Takes the four settings boxes into current as the dialog exchange does, in the order red,
 * opacity, blue, green; the first box that is not an integer, or out of 0 to 255, stops it with
 * its message. A value is stored before its range is checked, and blue has no range check:
 * both as the exchange always did, so that a stored file reads back the same.
 */
ExchangeResult ExchangeSettings(const Settings& current, const SettingsBoxTexts& boxes);

/// The new-task box's refusal of a text (bytes) longer than the box holds; none when it fits.
std::optional<ExchangeRefusal> ExchangeNewTask(std::string_view text);

/// The opacity the window is given for a stored or applied setting.
int AppliedOpacity(std::int32_t transparent);

} // namespace murvel
