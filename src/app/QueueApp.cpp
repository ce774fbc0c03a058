#include "app/QueueApp.h"

#include "app/SystemEnd.h"
#include "app/TrayDispatch.h"
#include "platform/QtPlatform.h"
#include "text/UiText.h"
#include "window/QueueWindow.h"

#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>
#include <string>

namespace murvel {

QueueApp::QueueApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The tray hides the window; hiding the last window must not end the program.
    setQuitOnLastWindowClosed(false);
    // The toolkit's own words (OK, a box's edit menu) in Murvel's language; English is built in.
    if (ChosenLanguage() == Language::Japanese &&
        QtWords_.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&QtWords_);
}

int QueueApp::InitInstance() {
    QtPlatform platform;
    QueueWindow window(platform);
    connect(&window, &QueueWindow::finished, this, &QCoreApplication::quit, Qt::QueuedConnection);
    window.OnInitDialog();
    // The window first, then the icon: a tray host that does not answer holds up nothing.
    TrayDispatch tray(window, platform);
    tray.AddIcon();
    // Ended by the system: what is unsaved is tried once more and the rest named on standard
    // error; the settings are not written, as when the run is closed through the system.
    SystemEnd systemEnd(
        [&window] {
            const std::string lost = window.Controller().EndBySystem();
            std::fwrite(lost.data(), 1, lost.size(), stderr);
            std::fflush(stderr);
        },
        [&window] { window.Close(); });
    exec();
    return 0;
}

} // namespace murvel
