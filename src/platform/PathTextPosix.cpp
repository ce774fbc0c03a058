#include "platform/PathText.h"

#include <QByteArray>
#include <QFile>

namespace murvel {

QString PathText(const std::filesystem::path& path) {
    // path.u16string() throws on a name that is not UTF-8; decoding as Qt names files never
    // does (such bytes become replacement characters, so that name cannot be reached exactly).
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace murvel
