#include "window/QueueKeys.h"

#include "controller/QueueController.h"
#include "window/QueueWindow.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QShortcut>

namespace murvel {

QueueKeys::QueueKeys(QueueWindow& window) : QObject(&window), Window_(window) {
    for (QueueKey key : ALL_QUEUE_KEYS) {
        auto* shortcut = new QShortcut(SequenceOf(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { Press(key); });
    }
    // The keyboard's menu keys open Murvel's own menu, never a box's edit menu.
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(sequence, &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QueueKeys::OpenMenu);
    }
    // A box turns the Menu key into its own edit menu before any shortcut sees the key.
    window.installEventFilter(this);
    for (QWidget* control : window.findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool QueueKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        OpenMenu();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QueueKeys::OpenMenu() {
    // Under the focused control, where the eye already is; else at the window's corner.
    const QWidget* focused = Window_.focusWidget();
    const QPoint at = focused != nullptr && focused != &Window_
                          ? focused->mapToGlobal(QPoint(0, focused->height()))
                          : Window_.mapToGlobal(QPoint(0, 0));
    emit Window_.menuRequested(at);
}

QKeySequence QueueKeys::SequenceOf(QueueKey key) {
    return QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_A + (LetterOf(key) - 'A')));
}

void QueueKeys::Press(QueueKey key) {
    Window_.Controller().OnKey(key);
}

bool QueueKeys::Unclaimed(int key) {
    switch (key) {
    case Qt::Key_Escape:
        Window_.Controller().OnCancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A box passes Enter on to the window; a focused push button is pressed by it.
        if (!Window_.Controller().OnEnter(Window_.ControlId(Window_.focusWidget()))) {
            if (auto* button = qobject_cast<QAbstractButton*>(Window_.focusWidget()))
                button->click();
        }
        return true;
    default:
        return false;
    }
}

} // namespace murvel
