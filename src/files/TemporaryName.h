#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace murvel {

/**
 * The leaf a temporary of ReplaceFolderFile was written for: such a name is "." leaf "." eight
 * letters (digits and a-z) and the platform's suffix ("" or ".tmp"). Nothing for another name.
 */
std::optional<std::string> LeafOfTemporary(std::string_view name, std::string_view suffix);

} // namespace murvel
