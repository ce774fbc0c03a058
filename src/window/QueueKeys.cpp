#include "window/QueueKeys.h"

#include "controller/ControlIds.h"
#include "window/QueueWindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QShortcut>

namespace murvel {

namespace {

// Shown and not cut off by the window's lower edge: what the user can see.
bool InView(const QueueWindow& window, int id) {
    const QWidget* control = window.Control(id);
    return control != nullptr && control->isVisibleTo(&window) &&
           window.rect().contains(control->geometry());
}

void Click(const QueueWindow& window, int id) {
    if (InView(window, id))
        static_cast<QPushButton*>(window.Control(id))->click();
}

} // namespace

QueueKeys::QueueKeys(QueueWindow& window) : QObject(&window), Window_(window) {
    for (QueueKey key : ALL_QUEUE_KEYS) {
        auto* shortcut = new QShortcut(SequenceOf(key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { Press(key); });
    }
}

QKeySequence QueueKeys::SequenceOf(QueueKey key) {
    return QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_A + (LetterOf(key) - 'A')));
}

void QueueKeys::Press(QueueKey key) {
    switch (key) {
    case QueueKey::Del:
        Click(Window_, IDC_DEL);
        break;
    case QueueKey::Skip:
        Click(Window_, IDC_SKIP);
        break;
    case QueueKey::Add:
        Click(Window_, IDC_ADD);
        break;
    case QueueKey::EntryPanel:
        // The arrow in view says which way: open from compact, close from either panel.
        if (InView(Window_, IDC_OPEN_ENTRY))
            Window_.OnOpenEntry();
        else if (InView(Window_, IDC_CLOSE_ENTRY))
            Window_.OnCloseEntry();
        else if (InView(Window_, IDC_CLOSE_SETTINGS))
            Window_.OnCloseSettings();
        break;
    case QueueKey::Fold:
        Window_.OnLButtonDblClk();
        break;
    case QueueKey::List:
        if (InView(Window_, IDC_NEXT_LIST)) {
            auto* list = static_cast<QComboBox*>(Window_.Control(IDC_NEXT_LIST));
            list->setFocus();
            list->showPopup();
        }
        break;
    }
}

bool QueueKeys::Unclaimed(int key) {
    switch (key) {
    case Qt::Key_Escape:
        Window_.OnCancel();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(Window_.focusWidget()))
            button->click();
        return true;
    default:
        return false;
    }
}

} // namespace murvel
