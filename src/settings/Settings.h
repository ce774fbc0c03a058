#pragma once

#include <cstdint>
#include <string_view>

namespace murvel {

/// The seven integers kept in the settings file.
struct Settings {
    std::int32_t Transparent = 255;
    std::int32_t Color_R = 255;
    std::int32_t Color_G = 255;
    std::int32_t Color_B = 255;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Square = 0;
};

/// One key of the settings file: its name, its field and its value when the key is missing.
struct SettingKey {
    std::string_view Name;
    std::int32_t Settings::*Field;
    std::int32_t Default;
};

/// The keys in reading and writing order; loading and saving both walk this table.
inline constexpr SettingKey SETTING_KEYS[] = {
    {"Transparent", &Settings::Transparent, 255},
    {"Color_R", &Settings::Color_R, 255},
    {"Color_G", &Settings::Color_G, 255},
    {"Color_B", &Settings::Color_B, 255},
    {"Left", &Settings::Left, 0},
    {"Top", &Settings::Top, 0},
    {"Square", &Settings::Square, 0},
};

/// Section of the settings file that holds the keys.
inline constexpr std::string_view SETTINGS_SECTION = "SYSTEM";
/// File name of the settings file.
inline constexpr std::string_view SETTINGS_FILE = "pamo.ini";

} // namespace murvel
