#pragma once

namespace murvel::test {

/** Whether the tests run with root's rights, which pass over permission bits (never on Windows). */
bool RunningAsRoot();

/** Sets the local time zone of the process, or the system's own when zone is null. */
void SetTimeZone(const char* zone);

} // namespace murvel::test
