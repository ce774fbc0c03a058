#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace murvel {

class StatusNotifierItem;
class XEmbedTray;

/**
 * Where the desktop shows the tray icon. On X11 desktops: a StatusNotifierItem host when the
 * session bus has one (its menu exported for hosts that draw it), otherwise an XEmbed tray;
 * either may come, go or come back at any time. Elsewhere: Qt's own tray icon.
 */
class TrayArea final : public QObject {
    Q_OBJECT
public:
    enum class Protocol { None, StatusNotifierItem, XEmbed, Native };

    explicit TrayArea(const QIcon& icon, QObject* parent = nullptr);
    ~TrayArea() override;
    TrayArea(const TrayArea&) = delete;
    TrayArea& operator=(const TrayArea&) = delete;

    /** Shows the icon on the tray there is, or on one that appears later. Returns at once. */
    void Show();
    /** Removes the icon; harmless when it is gone already. */
    void Hide();
    /** The icon's tool tip, plain text, on whichever tray shows it. */
    void SetToolTip(const QString& text);
    /** Which way the icon is shown now; None while no tray has it. */
    Protocol Current() const;

signals:
    /** The gesture that shows or hides the window: a double-click, or a host's activation. */
    void toggleRequested();
    /** The tray asks for the menu at the cursor (a right press on an XEmbed icon). */
    void menuRequested();
    /** A host asks for the menu at a point of the screen, in the device's pixels. */
    void menuRequestedAt(const QPoint& at);
    /** A host is about to draw the exported menu itself. */
    void hostMenuOpening();
    /** A host chose an item of the exported menu. */
    void commandChosen(int id);

private:
    void Arrange();

    std::unique_ptr<StatusNotifierItem> Item_;
    std::unique_ptr<XEmbedTray> Embedded_;
    QSystemTrayIcon* Native_ = nullptr;
    bool Shown_ = false;
};

} // namespace murvel
