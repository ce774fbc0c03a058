#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace murvel {

/**
 * Reads a settings box as the data exchange does: optional blanks and tabs, an optional sign,
 * decimal digits, optional blanks and tabs, nothing else. Nothing for any other text, an empty
 * text, or a number outside the 32-bit range.
 */
std::optional<std::int32_t> ParseExchangeInt(std::string_view text);

} // namespace murvel
