#include "window/SurfaceMouse.h"

#include "platform/Platform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace murvel {

SurfaceMouse::SurfaceMouse(QWidget& window, Platform& platform)
    : QObject(&window), Window_(window), Platform_(platform) {
    window.installEventFilter(this);
}

bool SurfaceMouse::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &Window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // A second right press soon after the first is a press all the same: the menu again.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            const SurfaceAction action = Gestures_.DoubleClick();
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                action == SurfaceAction::ToggleFold)
                emit foldRequested();
            return true;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            Gestures_.Press(global.x(), global.y());
            PressCorner_ = Window_.frameGeometry().topLeft();
        } else if (mouse->button() == Qt::RightButton) {
            // The tray's menu, always: trays come and go, and not every one can show it.
            emit menuRequested(global);
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint pressed(Gestures_.PressX(), Gestures_.PressY());
        if (ManualMove_) {
            Window_.move(PressCorner_ + (global - pressed));
            return true;
        }
        if (Gestures_.Move(global.x(), global.y(), QApplication::startDragDistance()) ==
            SurfaceAction::StartMove) {
            emit moveStarted();
            // The window manager's own move, from the pressed point so that it stays under the
            // pointer; where there is none, follow the pointer ourselves.
            if (!Platform_.StartWindowMove(Window_, pressed)) {
                ManualMove_ = true;
                Window_.move(PressCorner_ + (global - pressed));
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Gestures_.Release();
            ManualMove_ = false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace murvel
