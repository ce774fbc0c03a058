#include "platform/PathText.h"

#include <QDir>
#include <QFile>

namespace murvel {

QString PathText(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    // path.u16string() throws on a name that is not UTF-8; decoding as Qt names files never
    // does (such bytes become replacement characters, so that name cannot be reached exactly).
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QUrl LinkUrl(const QString& setting) {
    if (QDir::isAbsolutePath(setting))
        return QUrl::fromLocalFile(setting);
    return QUrl(setting);
}

} // namespace murvel
