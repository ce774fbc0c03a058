#include "window/SurfaceMouse.h"

#include "controller/QueueController.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace murvel {

SurfaceMouse::SurfaceMouse(QWidget& window, QueueController& controller, Platform& platform)
    : QObject(&window), Window_(window), Controller_(controller), Platform_(platform) {
    window.installEventFilter(this);
}

bool SurfaceMouse::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &Window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // A second right press soon after the first is a press all the same: the menu again.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Controller_.OnDoubleClick();
            return true;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            Controller_.OnPress({global.x(), global.y()});
            Pressed_ = global;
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
        if (ManualMove_) {
            Window_.move(PressCorner_ + (global - Pressed_));
            return true;
        }
        if (Controller_.OnDrag({global.x(), global.y()}, QApplication::startDragDistance())) {
            // The window manager's own move, from the pressed point so that it stays under the
            // pointer; where there is none, follow the pointer ourselves.
            if (!Platform_.StartWindowMove(Window_, Pressed_)) {
                ManualMove_ = true;
                Window_.move(PressCorner_ + (global - Pressed_));
            }
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Controller_.OnRelease();
            ManualMove_ = false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace murvel
