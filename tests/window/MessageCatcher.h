#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

namespace murvel::test {

/** What a message box showed before the test closed it. */
struct CaughtMessage {
    QString Text;
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

/**
 * While it lives, closes every modal message box as soon as it runs, with its OK button (or by
 * accepting it), and records what the box showed.
 */
class MessageCatcher final : public QObject {
    Q_OBJECT
public:
    MessageCatcher();

    const QList<CaughtMessage>& Messages() const { return Messages_; }

private:
    void Arm();
    void Catch();

    QList<CaughtMessage> Messages_;
};

} // namespace murvel::test
