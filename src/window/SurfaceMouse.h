#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace murvel {

class Platform;
class QueueController;

/**
 * The mouse on the window's own surface, handed to the controller's gestures: a drag the
 * controller starts moves the window (the window manager's move from the pressed point, or
 * following the pointer where there is none), and a right press asks for the menu.
 */
class SurfaceMouse final : public QObject {
    Q_OBJECT
public:
    SurfaceMouse(QWidget& window, QueueController& controller, Platform& platform);

signals:
    /** A right press at a screen position. */
    void menuRequested(const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& Window_;
    QueueController& Controller_;
    Platform& Platform_;
    QPoint Pressed_;          // where the press that may start a move was
    QPoint PressCorner_;      // the window's corner then
    bool ManualMove_ = false; // following the pointer ourselves, with no window manager move
};

} // namespace murvel
