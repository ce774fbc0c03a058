#include "window/OpenFailureNotice.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace murvel {

void ShowOpenFailure(QWidget* parent, const QString& target) {
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        QStringLiteral("「%1」を開けませんでした。既定のアプリケーションが見つかりません。")
            .arg(target),
        QMessageBox::Ok, parent);
    box.exec();
}

} // namespace murvel
