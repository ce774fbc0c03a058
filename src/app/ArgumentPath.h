#pragma once

#include <filesystem>
#include <string>

namespace murvel {

/** The path an argument or environment value names, its bytes read in the system's encoding. */
std::filesystem::path PathFromArgument(const std::string& bytes);

} // namespace murvel
