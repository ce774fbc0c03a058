#pragma once

#include "settings/Settings.h"

#include <filesystem>

namespace murvel {

/** Fills every field of settings from dir/pamo.ini; a missing file or key gives the key's default.
 */
void LoadSettings(Settings& settings, const std::filesystem::path& dir);

/**
 * Writes the seven keys into dir/pamo.ini, Left and Top taken from the given window corner, and
 * keeps every other byte of the file. Atomic; false (and one line on standard error) on failure.
 */
bool SaveSettings(const Settings& settings, const std::filesystem::path& dir, int left, int top);

} // namespace murvel
