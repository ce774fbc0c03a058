#pragma once

#include <QString>
#include <QUrl>

namespace murvel {

/**
 * The two pages the about box opens. The first is the project's page; the second is the
 * manual installed with the program, found from the program's own folder so that it is right
 * under whatever prefix the program was installed, or the manual on the project's page when the
 * program runs from its build folder. A build may name either page instead (MURVEL_SITE_URL,
 * MURVEL_SITE2_URL).
 */
class AboutPages final {
public:
    /** programDir: the folder the running program lies in. */
    explicit AboutPages(const QString& programDir);

    QUrl Site() const { return Site_; }
    QUrl Site2() const { return Site2_; }

private:
    QUrl Site_;
    QUrl Site2_;
};

} // namespace murvel
