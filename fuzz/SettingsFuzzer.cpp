// Edits arbitrary bytes as the settings file and checks that the seven keys are all that
// changes: every other line survives byte for byte and in order, and the values read back.
#include "FuzzFolder.h"
#include "files/FileAccess.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace murvel;

[[noreturn]] void Fail(const char* what, int line) {
    std::fprintf(stderr, "settings property broken: %s (line %d)\n", what, line);
    std::abort();
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

struct Line {
    std::string_view Text;
    std::string_view End;
};

// The Ctrl-Z bytes that end the file: an old editor's end-of-file mark, kept as the last bytes.
std::string_view CtrlZTail(std::string_view bytes) {
    std::size_t start = bytes.size();
    while (start > 0 && bytes[start - 1] == '\x1A') {
        --start;
    }
    return bytes.substr(start);
}

// The lines after a UTF-8 byte-order mark, each with its line end ("\r\n", "\n", a lone "\r"
// or none), as the system's profile functions split them. A Ctrl-Z is a blank like any other.
std::vector<Line> Lines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    bytes.remove_suffix(CtrlZTail(bytes).size());
    std::vector<Line> lines;
    while (!bytes.empty()) {
        const std::size_t at = bytes.find_first_of("\r\n");
        Line line{bytes.substr(0, at), {}};
        if (at != std::string_view::npos) {
            const bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
            line.End = bytes.substr(at, crlf ? 2 : 1);
        }
        lines.push_back(line);
        bytes.remove_prefix(line.Text.size() + line.End.size());
    }
    return lines;
}

// Whether a line may be one the editor rewrites: in a section named SYSTEM, its name before
// an equals sign one of the seven keys. Deliberately wide (any such section, any such line),
// so that only lines the editor must never touch are held to byte equality.
std::vector<bool> MayChange(const std::vector<Line>& lines) {
    std::vector<bool> may(lines.size(), false);
    bool inSystem = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = Trim(lines[i].Text);
        // A "[" without "]" opens no section.
        if (!text.empty() && text.front() == '[' && text.find(']') != std::string_view::npos) {
            inSystem = SameLetters(Trim(text.substr(1, text.find(']') - 1)), SETTINGS_SECTION);
            continue;
        }
        // A key without "=" is the key with no value, and a write gives it one.
        const std::size_t equals = text.find('=');
        if (!inSystem) {
            continue;
        }
        for (const SettingKey& key : SETTING_KEYS) {
            may[i] = may[i] || SameLetters(Trim(text.substr(0, equals)), key.Name);
        }
    }
    return may;
}

// Every original line outside the seven key lines is in the result, in order, unchanged (a
// Ctrl-Z in it included); only a last line without a line end may gain one.
void CheckKept(std::string_view before, std::string_view after) {
    const std::vector<Line> old = Lines(before);
    const std::vector<Line> now = Lines(after);
    const std::vector<bool> may = MayChange(old);
    std::size_t j = 0;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (may[i]) {
            continue;
        }
        const bool last = i + 1 == old.size();
        while (j < now.size() && !(now[j].Text == old[i].Text &&
                                   (now[j].End == old[i].End || (last && old[i].End.empty())))) {
            ++j;
        }
        if (j == now.size()) {
            Fail("a line outside the seven keys was changed, moved or lost", __LINE__);
        }
        ++j;
    }
    const std::string_view tail = CtrlZTail(before);
    if (after.size() < tail.size() || after.substr(after.size() - tail.size()) != tail) {
        Fail("the Ctrl-Z bytes that end the file are not its last bytes any more", __LINE__);
    }
}

// The profile integer as documented: a sign, then decimal digits up to the first other byte,
// taken modulo 2^32 as a two's complement value. Only for texts that start with no blank.
std::int32_t ReferenceProfileInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<std::uint64_t>(text[i] - '0')) & 0xFFFFFFFFu;
    }
    if (negative) {
        value = (0x100000000u - value) & 0xFFFFFFFFu;
    }
    return static_cast<std::int32_t>(value >= 0x80000000u ? std::int64_t(value) - 0x100000000
                                                          : std::int64_t(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    Settings written;
    for (const SettingKey& key : SETTING_KEYS) {
        written.*key.Field = provider.ConsumeIntegral<std::int32_t>();
    }
    const std::string input = provider.ConsumeRemainingBytesAsString();

    if ((input.empty() || !IsSpace(input.front())) &&
        ParseProfileInt(input) != ReferenceProfileInt(input)) {
        Fail("profile integer differs from the reference", __LINE__);
    }

    const IniFile untouched(input);
    if (untouched.Bytes() != input) {
        Fail("reading and writing back without an edit changed bytes", __LINE__);
    }
    for (const SettingKey& key : SETTING_KEYS) {
        if (const std::optional<std::string> value = untouched.Value(SETTINGS_SECTION, key.Name)) {
            ParseProfileInt(*value);
        }
    }

    // The editor in memory.
    IniFile edited(input);
    for (const SettingKey& key : SETTING_KEYS) {
        edited.SetValue(SETTINGS_SECTION, key.Name, std::to_string(written.*key.Field));
    }
    const std::string output = edited.Bytes();
    CheckKept(input, output);
    const IniFile reread(output);
    for (const SettingKey& key : SETTING_KEYS) {
        const std::optional<std::string> value = reread.Value(SETTINGS_SECTION, key.Name);
        if (!value || *value != std::to_string(written.*key.Field) ||
            ParseProfileInt(*value) != written.*key.Field) {
            Fail("a value written does not read back", __LINE__);
        }
    }

    // The same through the file: the save writes what the editor gives, the load reads it. A
    // file in UTF-16 is read as the defaults and never rewritten.
    const WorkFolder& folder = FuzzFolder::Folder();
    FuzzFolder::Write(SETTINGS_FILE, input);
    Settings loaded;
    const bool utf16 = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF";
    if (static_cast<bool>(LoadSettings(loaded, folder)) == utf16) {
        Fail("a load failed, or read a UTF-16 file", __LINE__);
    }
    const FileResult saved = SaveSettings(written, folder, written.Left, written.Top);
    if (utf16) {
        if (saved || ReadFolderFile(folder, SETTINGS_FILE).Bytes != input) {
            Fail("a UTF-16 file was rewritten", __LINE__);
        }
        return 0;
    }
    if (!saved) {
        Fail("save failed", __LINE__);
    }
    if (ReadFolderFile(folder, SETTINGS_FILE).Bytes != output) {
        Fail("the file saved differs from the edit in memory", __LINE__);
    }
    LoadSettings(loaded, folder);
    for (const SettingKey& key : SETTING_KEYS) {
        if (loaded.*key.Field != written.*key.Field) {
            Fail("a value saved does not load back", __LINE__);
        }
    }
    return 0;
}
