#include "MessageCatcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace murvel::test {

MessageCatcher::MessageCatcher() {
    Arm();
}

void MessageCatcher::Arm() {
    QTimer::singleShot(10, this, &MessageCatcher::Catch);
}

void MessageCatcher::Catch() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Messages_.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->accept();
    }
    Arm();
}

} // namespace murvel::test
