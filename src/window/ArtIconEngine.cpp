#include "window/ArtIconEngine.h"

#include "res/IconArt.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace murvel {

namespace {

// The largest square of size; the icon is square and is centred in what is left.
int Side(const QSize& size) {
    return std::max(0, std::min(size.width(), size.height()));
}

} // namespace

void ArtIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) {
    const int side = Side(rect.size());
    if (side == 0)
        return;
    // Drawn as a pixmap of the device's own pixels, so that the edges fall on them.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const int devicePixels = static_cast<int>(std::lround(side * scale));
    QPixmap image = QPixmap::fromImage(IconArt::Image(devicePixels));
    image.setDevicePixelRatio(scale);
    painter->drawPixmap(
        QPointF(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0),
        image);
}

QPixmap ArtIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = Side(size);
    if (side == 0)
        return QPixmap();
    return QPixmap::fromImage(IconArt::Image(side));
}

QPixmap ArtIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                    qreal scale) {
    const QSize devicePixels(static_cast<int>(std::lround(size.width() * scale)),
                             static_cast<int>(std::lround(size.height() * scale)));
    QPixmap image = pixmap(devicePixels, mode, state);
    image.setDevicePixelRatio(scale);
    return image;
}

QSize ArtIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = Side(size);
    return QSize(side, side);
}

QList<QSize> ArtIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (int side : IconArt::Sizes())
        sizes.append(QSize(side, side));
    return sizes;
}

QIconEngine* ArtIconEngine::clone() const {
    return new ArtIconEngine;
}

QString ArtIconEngine::key() const {
    return QStringLiteral("murvel-art");
}

} // namespace murvel
