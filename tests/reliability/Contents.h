#pragma once

#include "queue/TaskQueue.h"
#include "settings/Settings.h"

#include <string>
#include <string_view>

namespace murvel {

/** A queue of count tasks, each length bytes of UTF-8 text tagged with tag and its number. */
TaskQueue QueueOf(std::string_view tag, int count, std::size_t length);

/** Settings whose seven values are all different and derived from base, negatives included. */
Settings SettingsOf(std::int32_t base);

/** Whether every one of the seven values is equal. */
bool SameSettings(const Settings& a, const Settings& b);

/** A settings file with the program's section and a user's section of about bytes bytes. */
std::string SettingsFileWithNotes(std::size_t bytes);

/** Number of lines in text: every line feed ends one, a last line without one counts. */
int LineCount(std::string_view text);

} // namespace murvel
