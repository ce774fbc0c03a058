#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace murvel {

/// Reads one environment variable: nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

/**
 * The per-user folder for Murvel's files, from the environment (on Linux $XDG_DATA_HOME/murvel,
 * ~/.local/share/murvel when that is unset or not absolute). Empty, with the reason in problem,
 * when the environment names no home.
 */
std::filesystem::path UserFolderPath(const EnvironmentLookup& env, std::string& problem);

/** Makes folder and the folders above it when missing; false with the reason when it cannot. */
bool MakeUserFolder(const std::filesystem::path& folder, std::string& problem);

} // namespace murvel
