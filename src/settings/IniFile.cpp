#include "settings/IniFile.h"

#include "text/TextBytes.h"

namespace murvel {

namespace {

// The system's profile functions take a Ctrl-Z (an old end-of-file mark) for a blank too.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == CTRL_Z;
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
// line after it. A line ends at CR LF, at a LF alone and at a CR alone, as the system's profile
// functions read it.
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
        const std::size_t end = Text_.find_first_of("\r\n", Pos_);
        line.Begin = Pos_;
        if (end == std::string_view::npos) {
            line.End = line.Next = Text_.size();
        } else {
            line.End = end;
            const bool crlf =
                Text_[end] == '\r' && end + 1 < Text_.size() && Text_[end + 1] == '\n';
            line.Next = end + (crlf ? 2 : 1);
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

// The line end most lines of the text already use, so that lines written never mix line
// ends into a file that had one kind; CR LF for a text without any, and on a tie.
std::string_view LineEndOf(std::string_view text) {
    std::size_t crlf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
    for (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
         at = text.find_first_of("\r\n", at + 1)) {
        if (text[at] == '\n') {
            ++lf;
        } else if (at + 1 < text.size() && text[at + 1] == '\n') {
            ++crlf;
            ++at;
        } else {
            ++cr;
        }
    }
    if (lf > crlf && lf >= cr) {
        return "\n";
    }
    return cr > crlf && cr > lf ? std::string_view("\r") : CRLF;
}

// What a line holds. Comments (";" or "#" first) hold nothing the profile functions read; a
// line of a name without an equals sign is a key without a value, which reads as missing but
// is the line a write of that key replaces. A "[" without "]" makes no section.
struct Parsed {
    enum class Kind { Blank, Section, Key, Other } Type = Kind::Other;
    std::string_view Name;  // of the section or the key, blanks trimmed
    std::string_view Value; // of the key, blanks trimmed
    bool HasValue = false;  // a key with an equals sign
};

Parsed Parse(std::string_view text) {
    text = Trim(text);
    Parsed parsed;
    if (text.empty()) {
        parsed.Type = Parsed::Kind::Blank;
    } else if (text.front() == '[') {
        const std::size_t close = text.rfind(']');
        if (close != std::string_view::npos) {
            parsed.Type = Parsed::Kind::Section;
            parsed.Name = Trim(text.substr(1, close - 1));
        }
    } else if (text.front() != ';' && text.front() != '#') {
        parsed.Type = Parsed::Kind::Key;
        const std::size_t equals = text.find('=');
        parsed.HasValue = equals != std::string_view::npos;
        parsed.Name = Trim(text.substr(0, equals));
        if (parsed.HasValue) {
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
    bool HasValue = false;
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
            lookup.HasValue = parsed.HasValue;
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
    // The system's functions read a Ctrl-Z as a blank, so the text goes on after it; the
    // end-of-file marks an old editor left after the last line stay the last bytes.
    std::size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == CTRL_Z) {
        --end;
    }
    AfterEof_ = std::string(bytes.substr(end));
    Text_ = std::string(bytes.substr(0, end));
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Lookup lookup = Find(Text_, Trim(section), Trim(key));
    if (!lookup.Key || !lookup.HasValue) {
        return std::nullopt;
    }
    std::string_view value = lookup.Value;
    // A value in quotes is read without them, as the system reads it.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    const std::string_view end = LineEndOf(Text_);
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(end);

    const Lookup lookup = Find(Text_, section, key);
    if (lookup.Key && lookup.HasValue) {
        // Only the value changes: the key keeps the file's spelling, its blanks and its line's
        // own line end.
        std::size_t valueAt = Text_.find('=', lookup.Key->Begin) + 1;
        while (valueAt < lookup.Key->End && IsBlank(Text_[valueAt])) {
            ++valueAt;
        }
        Text_.replace(valueAt, lookup.Key->End - valueAt, value);
    } else if (lookup.Key) {
        // A key without a value gets one in its own line, as the system writes it.
        std::size_t nameEnd = lookup.Key->End;
        while (nameEnd > lookup.Key->Begin && IsBlank(Text_[nameEnd - 1])) {
            --nameEnd;
        }
        Text_.replace(nameEnd, lookup.Key->End - nameEnd, "=" + std::string(value));
    } else if (lookup.Header) {
        // After the section's last non-blank line: blank lines before the next section stay
        // where they are.
        if (!lookup.LastNonBlank.HasLineEnd()) {
            line.insert(0, end);
        }
        const std::size_t at = lookup.LastNonBlank.Next;
        // A lone CR just before an LF would read as one CR LF and swallow the line after it.
        if (end == "\r" && at < Text_.size() && Text_[at] == '\n') {
            line.append("\n");
        }
        Text_.insert(at, line);
    } else {
        if (!Text_.empty() && Text_.back() != '\n' && Text_.back() != '\r') {
            Text_.append(end);
        }
        Text_.append("[").append(section).append("]").append(end).append(line);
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
