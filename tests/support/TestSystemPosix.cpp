#include "TestSystem.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace murvel::test {

bool RunningAsRoot() {
    return ::geteuid() == 0;
}

void SetTimeZone(const char* zone) {
    if (zone != nullptr) {
        setenv("TZ", zone, 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace murvel::test
