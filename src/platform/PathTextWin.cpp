#include "platform/PathText.h"

namespace murvel {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native());
}

QUrl FileUrlOf(const std::filesystem::path& path) {
    return QUrl::fromLocalFile(PathText(path));
}

} // namespace murvel
