#pragma once

#include <QApplication>
#include <QTranslator>

namespace murvel {

/**
 * The application object. Runs the queue window until it ends its run; a hidden window does
 * not end the program, only the tray's exit or the window's cancel does.
 */
class QueueApp final : public QApplication {
    Q_OBJECT
public:
    QueueApp(int& argc, char** argv);

    /** Creates the queue window, runs the event loop until the window's run ends. */
    int InitInstance();

private:
    QTranslator QtWords_;
};

} // namespace murvel
