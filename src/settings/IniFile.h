#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murvel {

/**
 * An INI text held line by line with its bytes, read and edited as the Windows profile functions
 * do: section and key names match without regard to letter case, blanks around names and values
 * are ignored, the first of repeated sections and keys counts, a Ctrl-Z byte ends the text, and
 * a UTF-8 byte-order mark at the start belongs to no line.
 * Editing changes only the lines it must; every other byte stays as it was.
 */
class IniFile final {
public:
    IniFile() = default;
    /** Parses bytes; any bytes are accepted. */
    explicit IniFile(std::string_view bytes);

    /** The value of key in section, blanks trimmed; nothing when section or key is missing. */
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    /**
     * Sets key=value in section: an existing key's value is replaced in its line, the key spelled
     * as the file spells it; a missing key
     * is added after the section's last non-blank line; a missing section is added at the end.
     * Lines written end in CR LF.
     */
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    /** The whole text as it stands now. */
    std::string Bytes() const;

private:
    // The bytes themselves, scanned line by line on each call: no more memory than the text,
    // however many lines it has.
    std::string_view Bom_; // a UTF-8 byte-order mark before the first line, kept
    std::string Text_;     // the bytes before the first Ctrl-Z
    std::string AfterEof_; // a Ctrl-Z and everything after it, kept as it was
};

/**
 * A profile integer: optional blanks, an optional sign, then decimal digits up to the first
 * non-digit ("12abc" gives 12); no digits give 0. A number beyond 32 bits wraps modulo 2^32.
 */
std::int32_t ParseProfileInt(std::string_view text);

} // namespace murvel
