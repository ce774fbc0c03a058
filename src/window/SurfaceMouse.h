#pragma once

#include "controller/SurfaceGestures.h"

#include <QObject>
#include <QPoint>

class QWidget;

namespace murvel {

class Platform;

/**
 * The mouse on the window's own surface, turned into the surface gestures: a press and drag
 * moves the window (the window manager's move from the pressed point, or following the
 * pointer where there is none), a double-click asks to fold, a right press asks for the menu.
 */
class SurfaceMouse final : public QObject {
    Q_OBJECT
public:
    SurfaceMouse(QWidget& window, Platform& platform);

    /** An arrow took a click: the double-click it may start is the arrow's. */
    void ArrowClicked() { Gestures_.ArrowClicked(); }

signals:
    /** A drag began to move the window. */
    void moveStarted();
    /** A double-click on the surface, one that began there. */
    void foldRequested();
    /** A right press at a screen position. */
    void menuRequested(const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window_;
    Platform& Platform_;
    SurfaceGestures Gestures_;
    QPoint PressCorner_;      // the window's corner at the press that may start a move
    bool ManualMove_ = false; // following the pointer ourselves, with no window manager move
};

} // namespace murvel
