#include "res/IconArt.h"
#include "tray/StatusNotifierItem.h"
#include "window/QueueLook.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtEndian>

namespace murvel {

namespace {

// The icon as drawn for exactly side pixels: what a sharp tray icon of that size must show.
QImage Drawn(int side) {
    return IconArt::Image(side).convertToFormat(QImage::Format_ARGB32);
}

QImage Argb(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The tray asks for a size (an XEmbed tray through the size it gives its icon window, an SNI
// host by choosing from IconPixmap) and must get the icon drawn at that size: a shipped size
// scaled to it is blurred, most of all at a scale of 2.
class TrayIconSizeTest final : public QObject {
    Q_OBJECT
private slots:
    void pixmapIsDrawnAtTheAskedSize_data() {
        QTest::addColumn<int>("side");
        // The shipped sizes, the common tray sizes and those sizes at a scale of 2.
        for (int side : {16, 22, 24, 32, 44, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }
    void pixmapIsDrawnAtTheAskedSize() {
        QFETCH(int, side);
        const QImage got = Argb(QueueLook::MainIcon().pixmap(QSize(side, side)).toImage());
        QCOMPARE(got.size(), QSize(side, side));
        QCOMPARE(got, Drawn(side));
    }

    void paintingAtAScaleOfTwoUsesTheDevicePixels_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("22 at 2") << 22 << qreal(2);
        QTest::newRow("24 at 2") << 24 << qreal(2);
        QTest::newRow("16 at 1.5") << 16 << qreal(1.5);
        QTest::newRow("22 at 1") << 22 << qreal(1);
    }
    // The XEmbed icon window paints the icon into its own size on a screen of that scale.
    void paintingAtAScaleOfTwoUsesTheDevicePixels() {
        QFETCH(int, side);
        QFETCH(qreal, scale);
        const int device = qRound(side * scale);
        QImage window(device, device, QImage::Format_ARGB32_Premultiplied);
        window.setDevicePixelRatio(scale);
        window.fill(Qt::transparent);
        {
            QPainter painter(&window);
            QueueLook::MainIcon().paint(&painter, QRect(0, 0, side, side));
        }
        QImage got = Argb(window);
        got.setDevicePixelRatio(1);
        QCOMPARE(got, Drawn(device));
    }

    void paintingIntoAWideWindowCentresASquare() {
        QImage window(40, 22, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::transparent);
        {
            QPainter painter(&window);
            QueueLook::MainIcon().paint(&painter, QRect(0, 0, 40, 22));
        }
        QCOMPARE(Argb(window.copy(9, 0, 22, 22)), Drawn(22));
        QCOMPARE(qAlpha(window.pixel(8, 11)), 0);
        QCOMPARE(qAlpha(window.pixel(31, 11)), 0);
    }

    // An SNI host picks from IconPixmap: every shipped size, each drawn at its own size, in
    // the protocol's network byte order ARGB.
    void sniOffersEveryShippedSizeDrawnAtItsSize() {
        const StatusNotifierItem item(QueueLook::MainIcon());
        const DBusImageList images = item.IconPixmap();
        QCOMPARE(images.size(), IconArt::Sizes().size());
        for (int i = 0; i < images.size(); ++i) {
            const int side = IconArt::Sizes().at(i);
            const DBusImage& image = images.at(i);
            QCOMPARE(image.Width, side);
            QCOMPARE(image.Height, side);
            QCOMPARE(image.Argb.size(), qsizetype(side) * side * 4);
            const QImage drawn = Drawn(side);
            const auto* bytes = reinterpret_cast<const uchar*>(image.Argb.constData());
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    QCOMPARE(qFromBigEndian<quint32>(bytes + 4 * (y * side + x)),
                             quint32(drawn.pixel(x, y)));
        }
    }
};

} // namespace murvel

QTEST_MAIN(murvel::TrayIconSizeTest)
#include "TrayIconSizeTest.moc"
