#include "window/FailureSign.h"

#include "controller/WindowTexts.h"
#include "platform/TipText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStringList>

namespace murvel {

bool FailureSign::Show(QWidget& window, QLabel& count, const FailureSignView& sign) {
    QStringList texts;
    for (const std::string& line : sign.Lines)
        texts << QString::fromStdString(line);
    const QString tip = texts.join(QLatin1Char('\n'));
    if (tip == Tip_ && sign.Failing == Failing_)
        return false;
    Tip_ = tip;
    Failing_ = sign.Failing;
    Colour_ = QColor(sign.Colour.R, sign.Colour.G, sign.Colour.B);
    const bool shown = Shown();
    QPalette colours = count.palette();
    colours.setColor(QPalette::WindowText, shown ? Colour_ : QColor(Qt::black));
    count.setPalette(colours);
    // The reasons name files and quote tasks: shown as they are.
    window.setToolTip(PlainTip(tip));
    count.setToolTip(PlainTip(tip));
    window.update();
    return true;
}

void FailureSign::Paint(QPainter& painter, const QRect& rect) const {
    if (!Shown())
        return;
    painter.setPen(QPen(Colour_, 2));
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

bool FailureSign::AskToEnd(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* quit = box.addButton(
        QString::fromUtf8(END_ANYWAY.data(), static_cast<qsizetype>(END_ANYWAY.size())),
        QMessageBox::DestructiveRole);
    QPushButton* stay =
        box.addButton(QString::fromUtf8(STAY.data(), static_cast<qsizetype>(STAY.size())),
                      QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == quit;
}

} // namespace murvel
