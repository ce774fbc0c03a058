#include "queue/LocalTime.h"

namespace murvel {

std::tm LocalTime(std::time_t now) {
    std::tm local{};
    localtime_s(&local, &now);
    return local;
}

} // namespace murvel
