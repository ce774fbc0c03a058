#pragma once

#include <string_view>

namespace murvel {

/// The byte that ends a text file for the Windows C library, and what follows it is not read.
constexpr char CTRL_Z = '\x1A';
/// The line end of every line the program writes.
constexpr std::string_view CRLF = "\r\n";
/// A UTF-8 byte-order mark, as some Windows editors write at the start of a file.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

/** Whether bytes start with a UTF-16 byte-order mark (either order). */
constexpr bool StartsWithUtf16Bom(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

/** Removes a UTF-8 byte-order mark from the start of bytes; true when there was one. */
constexpr bool SkipUtf8Bom(std::string_view& bytes) {
    if (bytes.substr(0, UTF8_BOM.size()) != UTF8_BOM) {
        return false;
    }
    bytes.remove_prefix(UTF8_BOM.size());
    return true;
}

} // namespace murvel
