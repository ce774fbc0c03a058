#include "settings/IniFile.h"

#include "text/TextBytes.h"

namespace murvel {

namespace {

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

// What a line holds. Comments (";" or "#" first) and lines without an equals sign hold
// nothing the profile functions would read.
struct Parsed {
    enum class Kind { Blank, Section, Key, Other } Type = Kind::Other;
    std::string_view Name;  // of the section or the key, blanks trimmed
    std::string_view Value; // of the key, blanks trimmed
};

Parsed Parse(std::string_view text) {
    text = Trim(text);
    Parsed parsed;
    if (text.empty()) {
        parsed.Type = Parsed::Kind::Blank;
    } else if (text.front() == '[') {
        text.remove_prefix(1);
        parsed.Type = Parsed::Kind::Section;
        parsed.Name = Trim(text.substr(0, text.find(']')));
    } else if (text.front() != ';' && text.front() != '#') {
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos) {
            parsed.Type = Parsed::Kind::Key;
            parsed.Name = Trim(text.substr(0, equals));
            parsed.Value = Trim(text.substr(equals + 1));
        }
    }
    return parsed;
}

// The first section of a name and, within it, the first line of a key; one pass that ends at
// that key, or else at the end of the section.
struct Lookup {
    std::optional<Line> Header;
    std::optional<Line> Key;
    std::string_view Value;
    Line LastNonBlank; // of the section, its header when it has no other; valid without Key
};

Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup lookup;
    LineReader reader(text, 0);
    Line line;
    while (!lookup.Header && reader.Read(line)) {
        const Parsed parsed = Parse(reader.TextOf(line));
        if (parsed.Type == Parsed::Kind::Section && SameName(parsed.Name, section)) {
            lookup.Header = line;
            lookup.LastNonBlank = line;
        }
    }
    while (lookup.Header && reader.Read(line)) {
        const Parsed parsed = Parse(reader.TextOf(line));
        if (parsed.Type == Parsed::Kind::Section) {
            break;
        }
        if (parsed.Type == Parsed::Kind::Blank) {
            continue;
        }
        lookup.LastNonBlank = line;
        if (parsed.Type == Parsed::Kind::Key && SameName(parsed.Name, key)) {
            lookup.Key = line;
            lookup.Value = parsed.Value;
            break;
        }
    }
    return lookup;
}

} // namespace

IniFile::IniFile(std::string_view bytes) {
    // A byte-order mark belongs to no line; without this it would hide the first section.
    if (SkipUtf8Bom(bytes)) {
        Bom_ = UTF8_BOM;
    }
    const std::size_t eof = bytes.find(CTRL_Z);
    if (eof != std::string_view::npos) {
        AfterEof_ = std::string(bytes.substr(eof));
    }
    Text_ = std::string(bytes.substr(0, eof));
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Lookup lookup = Find(Text_, Trim(section), Trim(key));
    if (!lookup.Key) {
        return std::nullopt;
    }
    return std::string(lookup.Value);
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(CRLF);

    const Lookup lookup = Find(Text_, section, key);
    if (lookup.Key) {
        // Only the value changes: the key keeps the file's spelling and its blanks.
        std::size_t valueAt = Text_.find('=', lookup.Key->Begin) + 1;
        while (valueAt < lookup.Key->End && IsBlank(Text_[valueAt])) {
            ++valueAt;
        }
        line.assign(Text_, lookup.Key->Begin, valueAt - lookup.Key->Begin);
        line.append(value).append(CRLF);
        Text_.replace(lookup.Key->Begin, lookup.Key->Next - lookup.Key->Begin, line);
    } else if (lookup.Header) {
        // After the section's last non-blank line: blank lines before the next section stay
        // where they are.
        if (!lookup.LastNonBlank.HasLineEnd()) {
            line.insert(0, CRLF);
        }
        Text_.insert(lookup.LastNonBlank.Next, line);
    } else {
        if (!Text_.empty() && Text_.back() != '\n') {
            Text_.append(CRLF);
        }
        Text_.append("[").append(section).append("]").append(CRLF).append(line);
    }
}

std::string IniFile::Bytes() const {
    std::string bytes;
    bytes.reserve(Bom_.size() + Text_.size() + AfterEof_.size());
    bytes.append(Bom_).append(Text_).append(AfterEof_);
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
