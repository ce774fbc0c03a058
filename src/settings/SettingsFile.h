#pragma once

#include "files/FileError.h"
#include "files/WorkFolder.h"
#include "settings/Settings.h"

namespace murvel {

/**
 * Fills every field of settings from folder's pamo.ini; a missing file or key gives the key's
 * default. A file that cannot be read (or is in UTF-16) gives the defaults and the failure.
 */
FileResult LoadSettings(Settings& settings, const WorkFolder& folder);

/**
 * Writes the seven keys into folder's pamo.ini, Left and Top taken from the given window corner,
 * and keeps every other byte of the file. Atomic; a file that exists but cannot be read is not
 * replaced, and the failure is returned.
 */
FileResult SaveSettings(const Settings& settings, const WorkFolder& folder, int left, int top);

} // namespace murvel
