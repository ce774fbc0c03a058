#include "app/QueueApp.h"

#include "platform/QtPlatform.h"
#include "window/QueueWindow.h"

namespace murvel {

QueueApp::QueueApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The tray hides the window; hiding the last window must not end the program.
    setQuitOnLastWindowClosed(false);
}

int QueueApp::InitInstance() {
    QtPlatform platform;
    QueueWindow window(platform);
    connect(&window, &QueueWindow::finished, this, &QCoreApplication::quit, Qt::QueuedConnection);
    window.OnInitDialog();
    exec();
    return 0;
}

} // namespace murvel
