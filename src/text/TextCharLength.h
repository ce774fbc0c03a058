#pragma once

#include <cstddef>
#include <string_view>

namespace murvel {

/**
 * Bytes of the character that starts at pos in the text encoding of the platform (UTF-8 on
 * POSIX, the ANSI code page on Windows); 1 for a byte that starts no valid whole character.
 */
std::size_t TextCharLength(std::string_view text, std::size_t pos);

} // namespace murvel
