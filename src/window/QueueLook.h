#pragma once

#include "controller/WindowView.h"

#include <QBrush>
#include <QColor>
#include <QIcon>

class QLabel;
class QPainter;
class QRect;
class QWidget;

namespace murvel {

/**
 * What the window looks like: the gothic faces, the background colour from the settings on the
 * window and its boxes, and the thin sunken edge.
 */
class QueueLook final {
public:
    /** The program's icon, drawn at whatever size is asked for. */
    static QIcon MainIcon();
    /** The window's own face, 9 points; set before the controls are made so they take it. */
    static void SetWindowFont(QWidget& window);
    /** The current task's larger face, made from the window's. */
    static void SetNowFont(const QWidget& window, QLabel& nowText);

    void MakeBackgroundBrush(Rgb colour);
    /** Puts the background colour on the window and its boxes, texts black on it. */
    void Colour(QWidget& window) const;
    QColor Background() const { return BackgroundBrush_.color(); }

    static void PaintEdge(QPainter& painter, const QRect& rect);

private:
    QBrush BackgroundBrush_;
};

} // namespace murvel
