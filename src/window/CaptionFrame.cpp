#include "window/CaptionFrame.h"

#include <QPainter>
#include <QRegion>

namespace murvel {

namespace {

constexpr int CAPTION_INDENT = 6; // from the frame's left edge, as a dialog's group box has it
constexpr int CAPTION_PADDING = 2;

} // namespace

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect CaptionFrame::CaptionRect() const {
    const QFontMetrics metrics = fontMetrics();
    return QRect(CAPTION_INDENT, 0, metrics.horizontalAdvance(title()) + 2 * CAPTION_PADDING,
                 metrics.height());
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect caption = CaptionRect();
    // An etched line through the caption's middle, broken where the caption stands.
    const QRect frame = rect().adjusted(0, caption.height() / 2, -2, -2);
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(caption)));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
}

} // namespace murvel
