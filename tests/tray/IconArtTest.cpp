#include "res/IconArt.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace murvel {

// The committed icon files are what the running program draws: after a change of the shapes,
// scripts/art.sh has to be run, or the desktop's icon and the tray's would differ.
class IconArtTest final : public QObject {
    Q_OBJECT
private slots:
    void committedPngsAreTheDrawing_data() {
        QTest::addColumn<int>("side");
        for (int side : IconArt::Sizes())
            QTest::newRow(qPrintable(QString::number(side))) << side;
    }
    void committedPngsAreTheDrawing() {
        QFETCH(int, side);
        const QString path = QStringLiteral(MURVEL_RES_DIR "/murvel-%1.png").arg(side);
        const QImage committed(path);
        QVERIFY2(!committed.isNull(), qPrintable(path));
        QCOMPARE(committed.size(), QSize(side, side));
        QCOMPARE(committed.convertToFormat(QImage::Format_ARGB32),
                 IconArt::Image(side).convertToFormat(QImage::Format_ARGB32));
    }

    void committedSvgIsTheDescription() {
        QFile svg(QStringLiteral(MURVEL_RES_DIR "/murvel.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(svg.readAll()), IconArt::Svg());
    }
};

} // namespace murvel

QTEST_MAIN(murvel::IconArtTest)
#include "IconArtTest.moc"
