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

// The name of a section line ("[name]", blanks around the name ignored), or nothing.
std::optional<std::string_view> SectionName(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const std::size_t close = text.find(']');
    return Trim(text.substr(0, close));
}

bool IsComment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// Splits a "key = value" line; nothing for a line that holds no key.
bool SplitKey(std::string_view text, std::string_view& key, std::string_view& value) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || IsComment(trimmed) || trimmed.front() == '[') {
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

} // namespace

IniFile::IniFile(std::string_view bytes) {
    if (const std::size_t eof = bytes.find(CTRL_Z); eof != std::string_view::npos) {
        AfterEof_ = std::string(bytes.substr(eof));
        bytes = bytes.substr(0, eof);
    }
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        Line line;
        if (lf == std::string_view::npos) {
            line.Text = std::string(bytes);
            bytes = {};
        } else {
            std::string_view text = bytes.substr(0, lf);
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                line.End = CRLF;
            } else {
                line.End = "\n";
            }
            line.Text = std::string(text);
            bytes.remove_prefix(lf + 1);
        }
        Lines_.push_back(std::move(line));
    }
}

namespace {

// Where a section stands in the lines: its header line and the line after its last line.
struct SectionSpan {
    std::size_t Header;
    std::size_t End;
};

} // namespace

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    bool inside = false;
    for (const Line& line : Lines_) {
        if (const std::optional<std::string_view> name = SectionName(line.Text)) {
            if (inside) {
                return std::nullopt; // only the first section of that name counts
            }
            inside = SameName(*name, section);
            continue;
        }
        std::string_view lineKey;
        std::string_view value;
        if (inside && SplitKey(line.Text, lineKey, value) && SameName(lineKey, key)) {
            return std::string(value);
        }
    }
    return std::nullopt;
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);

    // The first section of that name, and within it the first line of that key.
    std::optional<SectionSpan> span;
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
        if (const std::optional<std::string_view> name = SectionName(Lines_[i].Text)) {
            if (span) {
                span->End = i;
                break;
            }
            if (SameName(*name, section)) {
                span = SectionSpan{i, Lines_.size()};
            }
            continue;
        }
        std::string_view lineKey;
        std::string_view lineValue;
        if (span && SplitKey(Lines_[i].Text, lineKey, lineValue) && SameName(lineKey, key)) {
            Lines_[i] = Line{std::move(text), std::string(CRLF)};
            return;
        }
    }

    if (!span) {
        if (!Lines_.empty() && Lines_.back().End.empty()) {
            Lines_.back().End = CRLF;
        }
        Lines_.push_back(Line{"[" + std::string(section) + "]", std::string(CRLF)});
        Lines_.push_back(Line{std::move(text), std::string(CRLF)});
        return;
    }

    std::size_t after = span->Header;
    for (std::size_t i = span->Header + 1; i < span->End; ++i) {
        if (!Trim(Lines_[i].Text).empty()) {
            after = i;
        }
    }
    if (Lines_[after].End.empty()) {
        Lines_[after].End = CRLF;
    }
    Lines_.insert(Lines_.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                  Line{std::move(text), std::string(CRLF)});
}

std::string IniFile::Bytes() const {
    std::size_t size = AfterEof_.size();
    for (const Line& line : Lines_) {
        size += line.Text.size() + line.End.size();
    }
    std::string bytes;
    bytes.reserve(size);
    for (const Line& line : Lines_) {
        bytes.append(line.Text).append(line.End);
    }
    bytes.append(AfterEof_);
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
    // Two's complement of the 32 bits, without relying on an implementation-defined cast.
    return value <= 0x7FFFFFFFu ? static_cast<std::int32_t>(value)
                                : static_cast<std::int32_t>(value - 0x80000000u) - 0x7FFFFFFF - 1;
}

} // namespace murvel
