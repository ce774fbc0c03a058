// Murvel's own reading and writing of pamo.ini in a folder, as ProfileProbe does it with the
// system's profile functions:
//   settings_probe read FOLDER    one line per key: the value as Murvel loads it
//   settings_probe write FOLDER   saves the keys with the values 11, 22, ... 77
#include "settings/SettingsFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const murvel::WorkFolder folder(std::filesystem::u8path(argv[2]));
    murvel::Settings settings;
    if (std::strcmp(argv[1], "read") == 0) {
        const murvel::FileResult result = murvel::LoadSettings(settings, folder);
        for (const murvel::SettingKey& key : murvel::SETTING_KEYS) {
            std::printf("%.*s=%d\n", static_cast<int>(key.Name.size()), key.Name.data(),
                        static_cast<int>(settings.*key.Field));
        }
        return result ? 0 : 1;
    }
    if (std::strcmp(argv[1], "write") == 0) {
        int value = 11;
        for (const murvel::SettingKey& key : murvel::SETTING_KEYS) {
            settings.*key.Field = value;
            value += 11;
        }
        return murvel::SaveSettings(settings, folder, settings.Left, settings.Top) ? 0 : 1;
    }
    return 2;
}
