#pragma once

#include <string_view>

namespace murvel {

/**
 * Whether name is a conflict copy of file (as "data.txt") in a form the common sync tools give
 * one: "data.sync-conflict-YYYYMMDD-HHMMSS-XXXXXXX.txt", "data (conflicted copy YYYY-MM-DD
 * HHMMSS).txt" (a user's name may come before the date) and "data (NAME's conflicted copy
 * YYYY-MM-DD).txt" (a " (N)" may follow). A copy of data.txt.bak or of a temporary file is never
 * a copy of data.txt, since its name ends otherwise.
 */
bool IsConflictCopyOf(std::string_view name, std::string_view file);

} // namespace murvel
