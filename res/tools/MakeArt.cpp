// Draws the program's artwork: the icon as SVG, PNGs of every shipped size and an .ico from one
// description of its shapes (res/IconArt.cpp), and the 320 x 240 about picture. Its output is
// committed under res/ (scripts/art.sh makes it anew).
// Usage: murvel_make_art <output folder> <font file for the Japanese captions>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTextStream>
#include <QTransform>

#include "res/IconArt.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One image of an .ico: a 32-bit bottom-up DIB followed by its 1-bit AND mask.
QByteArray IcoEntry(const QImage& image) {
    // Windows takes the 256-pixel image as PNG, which keeps the icon file small.
    if (image.width() >= 256) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(w) << qint32(h * 2) << quint16(1) << quint16(32) << quint32(0)
        << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            out << quint8(qBlue(row[x])) << quint8(qGreen(row[x])) << quint8(qRed(row[x]))
                << quint8(qAlpha(row[x]));
    }
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0)
                mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out.writeRawData(mask.constData(), int(mask.size()));
    }
    return data;
}

QByteArray Ico(const std::vector<QImage>& images) {
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    std::vector<QByteArray> entries;
    for (const QImage& image : images)
        entries.push_back(IcoEntry(image));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out << quint8(images[i].width()) << quint8(images[i].height()) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(entries[i].size()) << offset;
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        out.writeRawData(entry.constData(), int(entry.size()));
    return file;
}

// Draws text with the largest pixel size whose ink fits rows top..bottom, its ink starting at
// column left and its top on row top, no further right than column maxRight.
void DrawFitted(QPainter& p, const QFont& base, const QString& text, int left, int top, int bottom,
                int maxRight) {
    // Outlines at a large size scaled down, so that sizes between whole pixels can be tried.
    QFont probe = base;
    probe.setPixelSize(100);
    QPainterPath outline;
    outline.addText(0, 0, probe, text);
    QPainterPath best;
    for (double size = 30; size >= 5; size -= 0.25) {
        const QPainterPath path = QTransform::fromScale(size / 100, size / 100).map(outline);
        const QRectF ink = path.boundingRect();
        if (ink.height() <= bottom - top + 1 && left + ink.width() <= maxRight + 1) {
            best = path.translated(left - ink.left(), top - ink.top());
            break;
        }
    }
    p.drawPath(best);
}

QImage AboutImage(const QString& family) {
    const QColor ink(0x8a, 0x7a, 0x6c);  // brownish grey captions
    const QColor rule(0xd8, 0xbf, 0xa0); // light brown rules
    const QColor brown(0x9a, 0x5a, 0x26);

    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(family);

    // Right half: a stack of task cards with the icon's colours, the front one done.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfb, 0xf1, 0xe4));
    p.drawEllipse(QPointF(244, 118), 74, 74);
    const QColor cardEdge(0xd9, 0xb8, 0x94);
    struct Card {
        double X, Y;
        bool Done;
    };
    const Card cards[] = {{196, 58, false}, {186, 104, false}, {176, 150, true}};
    for (const Card& c : cards) {
        p.setPen(QPen(cardEdge, 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(c.X, c.Y, 120, 36), 6, 6);
        p.setPen(QPen(cardEdge, 1.5));
        p.setBrush(c.Done ? QColor(0xc8, 0x70, 0x2a) : QColor(Qt::white));
        p.drawRoundedRect(QRectF(c.X + 10, c.Y + 11, 14, 14), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe8, 0xd6, 0xc2));
        p.drawRoundedRect(QRectF(c.X + 32, c.Y + 11, 74, 5), 2.5, 2.5);
        p.drawRoundedRect(QRectF(c.X + 32, c.Y + 21, 48, 5), 2.5, 2.5);
        if (c.Done) {
            QPen check(Qt::white, 2.2);
            check.setCapStyle(Qt::RoundCap);
            check.setJoinStyle(Qt::RoundJoin);
            p.setPen(check);
            const QPointF points[] = {
                {c.X + 13.5, c.Y + 18}, {c.X + 16.5, c.Y + 21}, {c.X + 21, c.Y + 14.5}};
            p.drawPolyline(points, 3);
        }
    }
    p.drawImage(QRectF(272, 22, 32, 32), murvel::IconArt::Image(64));

    // Left half: the name and what it is.
    p.setPen(Qt::NoPen);
    p.setBrush(brown);
    DrawFitted(p, font, QStringLiteral("Murvel"), 16, 52, 80, 160);
    p.setBrush(ink);
    DrawFitted(p, font, QStringLiteral("小さなタスクキュー"), 16, 96, 107, 160);
    // Rows 116 to 124 are left free for the version, which the about box writes there itself
    // from the build's version.

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(rule);
    p.drawLine(0, 147, 169, 147);
    p.drawLine(0, 212, 169, 212);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    DrawFitted(p, font, QStringLiteral("作者:"), 16, 158, 166, 42);
    DrawFitted(p, font, QStringLiteral("Murvel Project"), 46, 158, 166, 113);
    DrawFitted(p, font, QStringLiteral("Web:"), 16, 173, 182, 41);
    DrawFitted(p, font, QStringLiteral("https://murvel.github.io/"), 45, 173, 182, 172);
    DrawFitted(p, font, QStringLiteral("マニュアル"), 16, 194, 201, 64);
    return image;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <font file>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the font %s\n", argv[2]);
        return 1;
    }

    using murvel::IconArt;
    bool ok = WriteFile(out.filePath(QStringLiteral("murvel.svg")), IconArt::Svg().toUtf8());
    for (int side : IconArt::Sizes())
        ok = IconArt::Image(side).save(out.filePath(QStringLiteral("murvel-%1.png").arg(side))) &&
             ok;
    // Windows takes the size of the system's metrics: 16 and 32 at 100 %, 20 and 40 at 125 %,
    // 24 and 48 at 150 %, 32 and 64 at 200 %; each is in the file, so none is scaled.
    std::vector<QImage> icoImages;
    for (int side : {16, 20, 24, 32, 40, 48, 64, 256})
        icoImages.push_back(IconArt::Image(side));
    ok = WriteFile(out.filePath(QStringLiteral("murvel.ico")), Ico(icoImages)) && ok;
    const QImage about = AboutImage(families.first());
    ok = about.save(out.filePath(QStringLiteral("about.png"))) && ok;
    // The Windows resource takes the picture as an uncompressed 24-bit bitmap.
    ok = about.convertToFormat(QImage::Format_RGB888)
             .save(out.filePath(QStringLiteral("about.bmp")), "BMP") &&
         ok;
    return ok ? 0 : 1;
}
