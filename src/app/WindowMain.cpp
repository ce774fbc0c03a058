#include "app/QueueApp.h"
#include "platform/PlatformSetup.h"
#include "res/Resources.h"
#include "text/UiText.h"

#include <QMessageBox>

#include <clocale>
#include <cstring>

// The queue window, started by murvel when no command is given, in the folder it chose.
int main(int argc, char** argv) {
    // Task texts are bytes as the system encodes them; the locale decides how Qt shows them.
    std::setlocale(LC_ALL, "");
    murvel::ChooseLanguage(murvel::SystemLanguage());
    murvel::PreparePlatform();
    // murvel could not start the window (a folder it cannot use) and has no terminal to say so.
    if (argc == 3 && std::strcmp(argv[1], "--failure") == 0) {
        int one = 1;
        QApplication app(one, argv);
        QMessageBox::critical(nullptr, QStringLiteral("Murvel"),
                              QString::fromLocal8Bit(argv[2]).trimmed());
        return 2;
    }
    murvel::QueueApp app(argc, argv);
    murvel::InitResources();
    return app.InitInstance();
}
