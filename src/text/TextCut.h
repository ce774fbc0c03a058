#pragma once

#include <cstddef>
#include <string_view>

namespace murvel {

/**
 * Length of the longest prefix of text that has at most maxBytes bytes and ends on a whole
 * character of the text encoding (UTF-8; the ANSI code page on Windows). A byte that starts no
 * valid character counts as a character of its own, so invalid input is cut byte by byte.
 */
std::size_t WholeCharPrefix(std::string_view text, std::size_t maxBytes);

/** text cut to at most maxBytes bytes of whole characters. */
inline std::string_view CutToWholeChars(std::string_view text, std::size_t maxBytes) {
    return text.substr(0, WholeCharPrefix(text, maxBytes));
}

} // namespace murvel
