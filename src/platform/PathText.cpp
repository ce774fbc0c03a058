#include "platform/PathText.h"

#include <QDir>

namespace murvel {

QUrl LinkUrl(const QString& setting) {
    if (QDir::isAbsolutePath(setting))
        return QUrl::fromLocalFile(setting);
    return QUrl(setting);
}

} // namespace murvel
