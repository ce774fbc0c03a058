#pragma once

#include <ctime>

namespace murvel {

/** The local calendar time of now, through the system's thread-safe conversion. */
std::tm LocalTime(std::time_t now);

} // namespace murvel
