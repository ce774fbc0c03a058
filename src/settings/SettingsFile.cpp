#include "settings/SettingsFile.h"

#include "files/FileAccess.h"
#include "settings/IniFile.h"
#include "text/TextBytes.h"

#include <string>

namespace murvel {

namespace {

// The file's bytes for reading or rewriting it; a missing file reads as empty.
FileResult ReadSettingsFile(const WorkFolder& folder, FileAction action, std::string& bytes) {
    FileRead read = ReadFolderFile(folder, SETTINGS_FILE);
    if (!read.Result) {
        FileError error = read.Result.Error();
        error.Action = action;
        return error;
    }
    if (StartsWithUtf16Bom(read.Bytes)) {
        return FileError{action, std::string(SETTINGS_FILE), FileFault::Utf16, 0, {}};
    }
    bytes = std::move(read.Bytes);
    return {};
}

} // namespace

FileResult LoadSettings(Settings& settings, const WorkFolder& folder) {
    std::string bytes;
    const FileResult result = ReadSettingsFile(folder, FileAction::Read, bytes);
    const IniFile ini(bytes);
    const Settings defaults;
    for (const SettingKey& key : SETTING_KEYS) {
        const std::optional<std::string> value = ini.Value(SETTINGS_SECTION, key.Name);
        settings.*key.Field = value ? ParseProfileInt(*value) : defaults.*key.Field;
    }
    return result;
}

FileResult SaveSettings(const Settings& settings, const WorkFolder& folder, int left, int top) {
    // A file that exists but cannot be read is left alone rather than replaced by seven keys.
    std::string bytes;
    if (FileResult result = ReadSettingsFile(folder, FileAction::Write, bytes); !result) {
        return result;
    }
    Settings written = settings;
    written.Left = left;
    written.Top = top;
    IniFile ini(bytes);
    for (const SettingKey& key : SETTING_KEYS) {
        ini.SetValue(SETTINGS_SECTION, key.Name, std::to_string(written.*key.Field));
    }
    return ReplaceFolderFile(folder, SETTINGS_FILE, ini.Bytes());
}

} // namespace murvel
