#include "BigFiles.h"

#include "queue/TaskListFile.h"
#include "settings/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace murvel {

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool ok =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

} // namespace

std::string BigListLine(int k) {
    if (k == LONG_LINE_AT) {
        std::string line;
        line.reserve(LONG_LINE_BYTES);
        while (line.size() < LONG_LINE_BYTES) {
            line += "\xE3\x81\x82";
        }
        return line;
    }
    char text[16];
    std::snprintf(text, sizeof text, "t%06d", k);
    return text;
}

void WriteBigTaskList(const std::filesystem::path& dir) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(BIG_LIST_LINES) * 9 + LONG_LINE_BYTES);
    for (int k = 0; k < BIG_LIST_LINES; ++k) {
        bytes.append(BigListLine(k)).append("\r\n");
    }
    WriteFile(dir / TASK_LIST_FILE, bytes);
}

void WriteRandomSettings(const std::filesystem::path& dir) {
    std::mt19937 random(20240601);
    std::string bytes(RANDOM_SETTINGS_BYTES, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    WriteFile(dir / SETTINGS_FILE, bytes);
}

} // namespace murvel
