// The system's own profile functions on a settings file, for comparison with Murvel's reader
// and writer:
//   ProfileProbe read FILE    one line per key: what GetPrivateProfileIntA gives, the key's
//                             default when it is missing
//   ProfileProbe write FILE   writes the keys with the values 11, 22, ... 77, as Murvel saves
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Key {
    const char* Name;
    int Default;
};

const Key KEYS[] = {{"Transparent", 255}, {"Color_R", 255}, {"Color_G", 255}, {"Color_B", 255},
                    {"Left", 0},          {"Top", 0},       {"Square", 0}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const char* file = argv[2];
    if (std::strcmp(argv[1], "read") == 0) {
        for (const Key& key : KEYS) {
            std::printf(
                "%s=%d\n", key.Name,
                static_cast<int>(GetPrivateProfileIntA("SYSTEM", key.Name, key.Default, file)));
        }
        return 0;
    }
    if (std::strcmp(argv[1], "write") == 0) {
        int value = 11;
        for (const Key& key : KEYS) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", value);
            value += 11;
            if (!WritePrivateProfileStringA("SYSTEM", key.Name, text, file)) {
                return 1;
            }
        }
        // Flushes what the system keeps of the file in memory.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
        return 0;
    }
    return 2;
}
