#include "about/AboutPages.h"
#include "about/AboutLinks.h"
#include "platform/PathText.h"

#include <QDir>
#include <QFileInfo>

namespace murvel {

AboutPages::AboutPages(const QString& programDir)
    : Site_(LinkUrl(QStringLiteral(MURVEL_SITE_URL))) {
    const QString site2 = QStringLiteral(MURVEL_SITE2_URL);
    if (!site2.isEmpty()) {
        Site2_ = LinkUrl(site2);
        return;
    }
    const QString installed = QDir::cleanPath(
        QDir(programDir).filePath(QStringLiteral(MURVEL_DOC_FROM_WINDOW "/manual.html")));
    Site2_ = QFileInfo(installed).isFile() ? QUrl::fromLocalFile(installed)
                                           : QUrl(QStringLiteral(MURVEL_WEB_MANUAL_URL));
}

} // namespace murvel
