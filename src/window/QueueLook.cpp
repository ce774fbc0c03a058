#include "window/QueueLook.h"
#include "window/ArtIconEngine.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QWidget>

namespace murvel {

namespace {

// The first one installed is used: the Windows gothic where it exists, else a free gothic.
const QStringList& GothicFamilies() {
    static const QStringList families = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
        QStringLiteral("IPAPGothic"),      QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("IPAGothic"),       QStringLiteral("VL PGothic")};
    return families;
}

} // namespace

QIcon QueueLook::MainIcon() {
    return QIcon(new ArtIconEngine);
}

void QueueLook::SetWindowFont(QWidget& window) {
    QFont font;
    font.setFamilies(GothicFamilies());
    font.setPointSize(9);
    window.setFont(font);
}

void QueueLook::SetNowFont(const QWidget& window, QLabel& nowText) {
    QFont nowFont = window.font();
    nowFont.setFamilies(GothicFamilies());
    nowFont.setPixelSize(24);
    nowFont.setWeight(QFont::Normal);
    nowText.setFont(nowFont);
}

void QueueLook::MakeBackgroundBrush(Rgb colour) {
    BackgroundBrush_ = QBrush(QColor(colour.R, colour.G, colour.B));
}

void QueueLook::Colour(QWidget& window) const {
    QPalette colours = window.palette();
    const QColor background = BackgroundBrush_.color();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::ButtonText, Qt::black);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

void QueueLook::PaintEdge(QPainter& painter, const QRect& rect) {
    const QRect r = rect.adjusted(0, 0, -1, -1);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace murvel
