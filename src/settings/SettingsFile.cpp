#include "settings/SettingsFile.h"

#include "queue/FileAccess.h"
#include "settings/IniFile.h"

#include <optional>
#include <string>

namespace murvel {

void LoadSettings(Settings& settings, const std::filesystem::path& dir) {
    const std::optional<std::string> bytes = ReadWholeFile(dir / SETTINGS_FILE);
    const IniFile ini(bytes ? std::string_view(*bytes) : std::string_view());
    for (const SettingKey& key : SETTING_KEYS) {
        const std::optional<std::string> value = ini.Value(SETTINGS_SECTION, key.Name);
        settings.*key.Field = value ? ParseProfileInt(*value) : key.Default;
    }
}

bool SaveSettings(const Settings& settings, const std::filesystem::path& dir, int left, int top) {
    const std::filesystem::path path = dir / SETTINGS_FILE;
    // A file that exists but cannot be read is left alone rather than replaced by seven keys.
    const std::optional<std::string> bytes = ReadFileForRewrite(path);
    if (!bytes) {
        return false;
    }
    Settings written = settings;
    written.Left = left;
    written.Top = top;
    IniFile ini(*bytes);
    for (const SettingKey& key : SETTING_KEYS) {
        ini.SetValue(SETTINGS_SECTION, key.Name, std::to_string(written.*key.Field));
    }
    return ReplaceFileAtomically(path, ini.Bytes());
}

} // namespace murvel
