#pragma once

namespace murvel {

/**
 * The interface's own words (Japanese, UTF-8) for a common system error code of this platform
 * (errno on POSIX, GetLastError() on Windows); null for the rest, which keep the system's text.
 */
const char* SystemErrorText(int code);

} // namespace murvel
