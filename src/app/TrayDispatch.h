#pragma once

#include <QObject>
#include <QPoint>

#include <memory>

namespace murvel {

class Platform;
class QueueWindow;
class TrayIcon;

/**
 * The tray icon wired to the queue window: a double-click shows or hides it, the menu opens
 * from the icon or from a right click on the window, and the menu's commands go to the
 * window's controller.
 */
class TrayDispatch final : public QObject {
    Q_OBJECT
public:
    TrayDispatch(QueueWindow& window, Platform& platform, QObject* parent = nullptr);
    ~TrayDispatch() override;
    TrayDispatch(const TrayDispatch&) = delete;
    TrayDispatch& operator=(const TrayDispatch&) = delete;

    /** Shows the icon; returns at once, whatever the desktop's bus does. */
    void AddIcon();
    /** Runs a menu command (ID_TRAY_SHOW .. ID_TRAY_EXIT), as the menu does. */
    void OnTrayCommand(int id);
    /** The icon, for tests that look at its menu. */
    TrayIcon& Icon() const { return *Tray_; }

private:
    void PopupMenuAt(const QPoint& pos);

    QueueWindow& Window_;
    Platform& Platform_;
    std::unique_ptr<TrayIcon> Tray_;
};

} // namespace murvel
