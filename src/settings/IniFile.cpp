#include "settings/IniFile.h"

namespace murvel {

namespace {

constexpr char CTRL_Z = '\x1A';
constexpr std::string_view CRLF = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the text: [Begin, End) is its text without the line end, Next the start of the
// line after it. A CR counts as part of the line end only directly before the LF.
struct Line {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Next = 0;

    bool HasLineEnd() const { return Next > End; }
};

// Walks the lines of text from a position on.
class LineReader final {
public:
    LineReader(std::string_view text, std::size_t from) : Text_(text), Pos_(from) {}

    bool Read(Line& line) {
        if (Pos_ >= Text_.size()) {
            return false;
        }
        const std::size_t lf = Text_.find('\n', Pos_);
        line.Begin = Pos_;
        if (lf == std::string_view::npos) {
            line.End = line.Next = Text_.size();
        } else {
            line.End = lf > Pos_ && Text_[lf - 1] == '\r' ? lf - 1 : lf;
            line.Next = lf + 1;
        }
        Pos_ = line.Next;
        return true;
    }

    std::string_view TextOf(const Line& line) const {
        return Text_.substr(line.Begin, line.End - line.Begin);
    }

private:
    std::string_view Text_;
    std::size_t Pos_;
};

// The name of a section line ("[name]", blanks around the name ignored), or nothing.
std::optional<std::string_view> SectionName(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    return Trim(text.substr(0, text.find(']')));
}

// Splits a "key = value" line; false for a line that holds no key (a comment, a section line,
// a line without an equals sign).
bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
        trimmed.front() == '[') {
        return false;
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return true;
}

// Where the first section of a name stands: its header line, and the start of the line that
// ends it (the next section line, or the end of the text).
struct Section {
    Line Header;
    std::size_t BodyEnd = 0;
};

std::optional<Section> FindSection(std::string_view text, std::string_view name) {
    LineReader reader(text, 0);
    Line line;
    while (reader.Read(line)) {
        const std::optional<std::string_view> found = SectionName(reader.TextOf(line));
        if (!found || !SameName(*found, name)) {
            continue;
        }
        Section section{line, text.size()};
        while (reader.Read(line)) {
            if (SectionName(reader.TextOf(line))) {
                section.BodyEnd = line.Begin;
                break;
            }
        }
        return section;
    }
    return std::nullopt;
}

// The first line of key in the section, and its value.
std::optional<Line> FindKey(std::string_view text, const Section& section, std::string_view key,
                            std::string_view* value = nullptr) {
    LineReader reader(text.substr(0, section.BodyEnd), section.Header.Next);
    Line line;
    while (reader.Read(line)) {
        std::string_view lineKey;
        std::string_view lineValue;
        if (SplitKey(reader.TextOf(line), lineKey, lineValue) && SameName(lineKey, key)) {
            if (value != nullptr) {
                *value = lineValue;
            }
            return line;
        }
    }
    return std::nullopt;
}

} // namespace

IniFile::IniFile(std::string_view bytes) {
    const std::size_t eof = bytes.find(CTRL_Z);
    if (eof != std::string_view::npos) {
        AfterEof_ = std::string(bytes.substr(eof));
    }
    Text_ = std::string(bytes.substr(0, eof));
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const std::optional<Section> found = FindSection(Text_, Trim(section));
    std::string_view value;
    if (!found || !FindKey(Text_, *found, Trim(key), &value)) {
        return std::nullopt;
    }
    return std::string(value);
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(CRLF);

    const std::optional<Section> found = FindSection(Text_, section);
    if (!found) {
        if (!Text_.empty() && Text_.back() != '\n') {
            Text_.append(CRLF);
        }
        Text_.append("[").append(section).append("]").append(CRLF).append(line);
        return;
    }
    if (const std::optional<Line> existing = FindKey(Text_, *found, key)) {
        Text_.replace(existing->Begin, existing->Next - existing->Begin, line);
        return;
    }
    // A new key goes after the section's last non-blank line, blank lines before the next
    // section staying where they are.
    Line after = found->Header;
    LineReader reader(std::string_view(Text_).substr(0, found->BodyEnd), found->Header.Next);
    Line candidate;
    while (reader.Read(candidate)) {
        if (!Trim(reader.TextOf(candidate)).empty()) {
            after = candidate;
        }
    }
    if (!after.HasLineEnd()) {
        line.insert(0, CRLF);
    }
    Text_.insert(after.Next, line);
}

std::string IniFile::Bytes() const {
    std::string bytes;
    bytes.reserve(Text_.size() + AfterEof_.size());
    bytes.append(Text_).append(AfterEof_);
    return bytes;
}

std::int32_t ParseProfileInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    // The 32 bits as two's complement, without relying on an implementation-defined cast.
    return value <= 0x7FFFFFFFu ? static_cast<std::int32_t>(value)
                                : static_cast<std::int32_t>(value - 0x80000000u) - 0x7FFFFFFF - 1;
}

} // namespace murvel
