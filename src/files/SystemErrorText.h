#pragma once

namespace murvel {

/**
 * The interface's own words (UTF-8, in the chosen language) for a common system error code of this
 * platform (errno on POSIX, GetLastError() on Windows); null for the rest, which keep the system's
 * text.
 */
const char* SystemErrorText(int code);

} // namespace murvel
