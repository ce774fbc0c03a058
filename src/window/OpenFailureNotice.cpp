#include "window/OpenFailureNotice.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace murvel {

void ShowOpenFailure(QWidget* parent, const QString& target) {
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        QStringLiteral("「%1」を開けませんでした。既定のアプリケーションが見つかりません。")
            .arg(target),
        QMessageBox::Ok, parent);
    box.exec();
    // Keys go back to the window the notice came from, whatever the window manager chose.
    if (parent != nullptr && parent->window()->isVisible())
        parent->window()->activateWindow();
}

} // namespace murvel
