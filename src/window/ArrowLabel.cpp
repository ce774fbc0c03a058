#include "window/ArrowLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace murvel {

ArrowLabel::ArrowLabel(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    // Tab reaches it; a click leaves the focus where it was, as on a static text.
    setFocusPolicy(Qt::TabFocus);
}

void ArrowLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ArrowLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        click();
    event->accept(); // an arrow is not part of the window surface
}

void ArrowLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept(); // the press has clicked already
}

void ArrowLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ArrowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double-click neither clicks again nor folds the window.
    event->accept();
}

} // namespace murvel
