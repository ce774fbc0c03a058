#include "TestSystem.h"

#include <cstdlib>
#include <ctime>

namespace murvel::test {

bool RunningAsRoot() {
    return false;
}

void SetTimeZone(const char* zone) {
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
}

} // namespace murvel::test
