#include "res/IconArt.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace murvel {

namespace {

// The icon lives on a 32 x 32 grid; every coordinate is even so the 16 px image stays sharp.
constexpr int ICON_GRID = 32;

struct IconRect {
    double X, Y, W, H, Radius;
    const char* Color;
    double Opacity;
};

struct IconStroke {
    std::vector<QPointF> Points;
    double Width;
    const char* Color;
};

const std::vector<IconRect>& IconRects() {
    static const std::vector<IconRect> rects = {
        {1, 1, 30, 30, 7, "#c8702a", 1.0}, // the tile
        {14, 6, 12, 4, 2, "#ffffff", 1.0}, // the current task
        {6, 14, 4, 4, 1, "#ffffff", 0.7},  // two waiting tasks
        {12, 14, 14, 4, 2, "#ffffff", 0.7}, {6, 22, 4, 4, 1, "#ffffff", 0.7},
        {12, 22, 10, 4, 2, "#ffffff", 0.7},
    };
    return rects;
}

const std::vector<IconStroke>& IconStrokes() {
    static const std::vector<IconStroke> strokes = {
        {{{5, 8}, {7.5, 10.5}, {11.5, 5}}, 2.2, "#ffffff"}, // the check mark of the current task
    };
    return strokes;
}

QString Number(double value) {
    return QString::number(value, 'g', 6);
}

} // namespace

const QList<int>& IconArt::Sizes() {
    static const QList<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
    return sizes;
}

QString IconArt::Svg() {
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << ICON_GRID << "\" height=\""
        << ICON_GRID << "\" viewBox=\"0 0 " << ICON_GRID << ' ' << ICON_GRID << "\">\n";
    for (const IconRect& r : IconRects()) {
        out << "  <rect x=\"" << Number(r.X) << "\" y=\"" << Number(r.Y) << "\" width=\""
            << Number(r.W) << "\" height=\"" << Number(r.H) << '"';
        if (r.Radius > 0)
            out << " rx=\"" << Number(r.Radius) << '"';
        out << " fill=\"" << r.Color << '"';
        if (r.Opacity < 1.0)
            out << " fill-opacity=\"" << Number(r.Opacity) << '"';
        out << "/>\n";
    }
    for (const IconStroke& s : IconStrokes()) {
        out << "  <polyline points=\"";
        for (std::size_t i = 0; i < s.Points.size(); ++i)
            out << (i ? " " : "") << Number(s.Points[i].x()) << ',' << Number(s.Points[i].y());
        out << "\" fill=\"none\" stroke=\"" << s.Color << "\" stroke-width=\"" << Number(s.Width)
            << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    }
    out << "</svg>\n";
    return svg;
}

QImage IconArt::Image(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Paint(p, QRectF(0, 0, side, side));
    return image;
}

void IconArt::Paint(QPainter& p, const QRectF& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(target.topLeft());
    p.scale(target.width() / ICON_GRID, target.height() / ICON_GRID);
    p.setPen(Qt::NoPen);
    for (const IconRect& r : IconRects()) {
        QColor color(r.Color);
        color.setAlphaF(float(r.Opacity));
        p.setBrush(color);
        // Same corner rule as SVG's rx: the radius never exceeds half a side.
        const double radius = std::min({r.Radius, r.W / 2, r.H / 2});
        p.drawRoundedRect(QRectF(r.X, r.Y, r.W, r.H), radius, radius);
    }
    for (const IconStroke& s : IconStrokes()) {
        QPen pen{QColor(s.Color)};
        pen.setWidthF(s.Width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(s.Points.data(), int(s.Points.size()));
    }
    p.restore();
}

} // namespace murvel
