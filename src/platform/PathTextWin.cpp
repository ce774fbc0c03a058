#include "platform/PathText.h"

namespace murvel {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native());
}

} // namespace murvel
