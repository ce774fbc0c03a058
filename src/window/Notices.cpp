#include "window/Notices.h"

#include "controller/WindowTexts.h"

#include <QCoreApplication>
#include <QWidget>

namespace murvel {

void ShowNotice(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    // Notices quote task texts and file names, never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowOpenFailure(QWidget* parent, const QString& target) {
    ShowNotice(parent,
               QString::fromStdString(OpenFailureText(target.toStdString(), NO_DEFAULT_HANDLER)),
               QMessageBox::Warning);
    // Keys go back to the window the notice came from, whatever the window manager chose.
    if (parent != nullptr && parent->window()->isVisible())
        parent->window()->activateWindow();
}

} // namespace murvel
