#include "app/ArgumentPath.h"

namespace murvel {

std::filesystem::path PathFromArgument(const std::string& bytes) {
    return std::filesystem::path(bytes);
}

} // namespace murvel
