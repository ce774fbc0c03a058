#include "window/ArrowLabel.h"

#include <QMouseEvent>

namespace murvel {

ArrowLabel::ArrowLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ArrowLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit clicked();
    event->accept(); // an arrow is not part of the window surface
}

void ArrowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double-click neither clicks again nor folds the window.
    event->accept();
}

} // namespace murvel
