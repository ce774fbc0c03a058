#include "queue/LocalTime.h"

namespace murvel {

std::tm LocalTime(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace murvel
