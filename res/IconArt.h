#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace murvel {

/** The program's icon as one description of its shapes, drawn at any size: the SVG file, the
 * PNGs and the .ico under res/ are made from it (res/tools/MakeArt.cpp), and the running program
 * draws it at the size a tray or a window asks for, so that it is sharp at every scale. */
class IconArt {
public:
    /** The sizes in pixels the icon is shipped at, smallest first. */
    static const QList<int>& Sizes();
    /** The icon as an SVG document. */
    static QString Svg();
    /** The icon drawn on a transparent square of side pixels. */
    static QImage Image(int side);
    /** Draws the icon into the square target, in the painter's coordinates. */
    static void Paint(QPainter& painter, const QRectF& target);
};

} // namespace murvel
