#pragma once

#include "controller/QueueKeyLetters.h"

#include <QKeySequence>
#include <QObject>

namespace murvel {

class QueueWindow;

/**
 * The strip's keys, each an Alt chord so that none types into a focused box: Alt+D Del,
 * Alt+S Skip, Alt+A Add, Alt+E opens or closes the entry panel, Alt+F folds or unfolds, Alt+N
 * opens the list, Alt+T opens or closes the settings panel. A key acts only on a control in
 * view; Enter and Escape keep their meaning. Shift+F10 and the Menu key open the tray's menu.
 */
class QueueKeys final : public QObject {
    Q_OBJECT
public:
    explicit QueueKeys(QueueWindow& window);

    /** The key sequence of a key, as the manual lists it. */
    static QKeySequence SequenceOf(QueueKey key);
    /** Runs what a key does, as its shortcut would. */
    void Press(QueueKey key);
    /**
     * A key no control took: Escape ends the run (without the settings written), Enter adds
     * or applies from a box, presses the focused push button and never ends the program. False
     * for any other key.
     */
    bool Unclaimed(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenMenu();

    QueueWindow& Window_;
};

} // namespace murvel
