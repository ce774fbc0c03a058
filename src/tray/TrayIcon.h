#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>

#include <memory>

class QMenu;

namespace murvel {

class TrayArea;

/**
 * The notification-area icon and its five-item menu. Emits plain signals; the queue window
 * carries out the commands.
 */
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(const QIcon& icon, QObject* parent = nullptr);
    ~TrayIcon() override;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    /**
     * Shows the icon in the notification area there is, or in one that appears
     * later; returns at once, whatever the desktop's bus does.
     */
    void Add();
    /** Removes the icon; harmless when it is already gone. */
    void Remove();
    /** The icon's tool tip, plain text (empty for none). */
    void SetToolTip(const QString& text);
    /** Whether the icon has been added and not removed since. */
    bool IsShown() const;

    /**
     * Builds a fresh menu of the five items (the previous one is destroyed) and runs it at pos.
     * The chosen item's id is emitted through commandChosen after the menu has closed.
     */
    void PopupMenuAt(const QPoint& pos);
    /** The menu of the latest PopupMenuAt, or null before the first. */
    QMenu* Menu() const;

signals:
    /** A double-click on the icon (a click where the tray reports no double-clicks). */
    void doubleClicked();
    /**
     * A right-button press on the icon (the window answers with PopupMenuAt at the cursor). Arrives
     * from the event loop, after the tray's own handling has returned.
     */
    void menuRequested();
    /** A host's request for the menu at a point, in the device's pixels; posted as above. */
    void menuRequestedAt(const QPoint& at);
    /** A host is about to draw the exported menu itself (emitted at once). */
    void hostMenuOpening();
    /** A menu item was chosen, in this menu or in the one a host draws. */
    void commandChosen(int id);

private:
    TrayArea* Area_; // a child, so that tests can reach its signals
    std::unique_ptr<QMenu> Menu_;
    bool MenuRunning_ = false;
    bool Added_ = false;
};

} // namespace murvel
