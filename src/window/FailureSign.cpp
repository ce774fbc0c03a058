#include "window/FailureSign.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStringList>

namespace murvel {

namespace {

const QColor FAILURE_RED(220, 0, 0);

} // namespace

bool FailureSign::Show(QWidget& window, QLabel& count, const std::vector<std::string>& lines) {
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromStdString(line);
    const QString tip = texts.join(QLatin1Char('\n'));
    if (tip == Tip_)
        return false;
    Tip_ = tip;
    const bool shown = Shown();
    QPalette colours = count.palette();
    colours.setColor(QPalette::WindowText, shown ? FAILURE_RED : QColor(Qt::black));
    count.setPalette(colours);
    window.setToolTip(tip);
    count.setToolTip(tip);
    window.update();
    return true;
}

void FailureSign::Paint(QPainter& painter, const QRect& rect) const {
    if (!Shown())
        return;
    painter.setPen(QPen(FAILURE_RED, 2));
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
}

bool FailureSign::AskToEnd(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                    QMessageBox::NoButton, parent);
    QPushButton* quit = box.addButton(QStringLiteral("終了する"), QMessageBox::DestructiveRole);
    QPushButton* stay = box.addButton(QStringLiteral("戻る"), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    box.exec();
    return box.clickedButton() == quit;
}

} // namespace murvel
