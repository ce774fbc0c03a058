#pragma once

#include <QIconEngine>

namespace murvel {

/**
 * The program's icon drawn from its shapes (res/IconArt) at exactly the size asked for, device
 * pixels included: a tray that asks for 22 or 44 pixels gets an image drawn at that size, not
 * one of the shipped sizes scaled. Lists the shipped sizes for those that want a choice (the
 * StatusNotifierItem's IconPixmap).
 */
class ArtIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
};

} // namespace murvel
