#pragma once

#include <cstdint>
#include <string_view>

namespace murvel {

/// The seven integers kept in the settings file; each starts at the value a missing key reads as.
struct Settings {
    std::int32_t Transparent = 255;
    std::int32_t Color_R = 255;
    std::int32_t Color_G = 255;
    std::int32_t Color_B = 255;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Square = 0;
};

/// One key of the settings file: its name and its field (whose default is Settings{}'s).
struct SettingKey {
    std::string_view Name;
    std::int32_t Settings::*Field;
};

/// The keys in reading and writing order; loading and saving both walk this table.
inline constexpr SettingKey SETTING_KEYS[] = {
    {"Transparent", &Settings::Transparent},
    {"Color_R", &Settings::Color_R},
    {"Color_G", &Settings::Color_G},
    {"Color_B", &Settings::Color_B},
    {"Left", &Settings::Left},
    {"Top", &Settings::Top},
    {"Square", &Settings::Square},
};

/// Section of the settings file that holds the keys.
inline constexpr std::string_view SETTINGS_SECTION = "SYSTEM";
/// File name of the settings file.
inline constexpr std::string_view SETTINGS_FILE = "pamo.ini";

} // namespace murvel
