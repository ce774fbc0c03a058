#include "Contents.h"

#include <string>

namespace murvel {

TaskQueue QueueOf(std::string_view tag, int count, std::size_t length) {
    TaskQueue queue;
    queue.Clear();
    for (int i = 0; i < count; ++i) {
        std::string text = std::string(tag) + " " + std::to_string(i) + " ";
        // Three-byte characters, so that a cut in the wrong place would show.
        while (text.size() + 3 <= length) {
            text += "\xE3\x81\x82";
        }
        text.resize(length, 'x');
        queue.Add(text);
    }
    return queue;
}

Settings SettingsOf(std::int32_t base) {
    Settings settings;
    settings.Transparent = base + 1;
    settings.Color_R = base + 2;
    settings.Color_G = base + 3;
    settings.Color_B = -base - 4;
    settings.Left = -base * 100 - 5;
    settings.Top = base * 100 + 6;
    settings.Square = base % 2;
    return settings;
}

bool SameSettings(const Settings& a, const Settings& b) {
    for (const SettingKey& key : SETTING_KEYS) {
        if (a.*key.Field != b.*key.Field) {
            return false;
        }
    }
    return true;
}

std::string SettingsFileWithNotes(std::size_t bytes) {
    std::string text =
        "; kept by hand\r\n[SYSTEM]\r\nTransparent=200\r\nSquare=0\r\n\r\n[Notes]\r\n";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "note" + std::to_string(i) + "=a line the program must keep as it is\r\n";
    }
    return text;
}

int LineCount(std::string_view text) {
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

} // namespace murvel
