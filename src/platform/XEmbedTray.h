#pragma once

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QObject>
#include <QString>

#include <cstdint>

class QWidget;

namespace murvel {

/**
 * The tray icon docked into an XEmbed system tray (a window of ours inside the tray's). Docks
 * into the tray there is, or the one that appears later, and again after the tray restarts;
 * undocks cleanly when the tray goes. Does nothing off X11.
 */
class XEmbedTray final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit XEmbedTray(const QIcon& icon, QObject* parent = nullptr);
    ~XEmbedTray() override;
    XEmbedTray(const XEmbedTray&) = delete;
    XEmbedTray& operator=(const XEmbedTray&) = delete;

    /** Docks the icon now if a tray is there, and whenever one appears from now on. */
    void Start();
    /** Undocks the icon and stops waiting for a tray; harmless when not started. */
    void Stop();
    /** The icon's tool tip (plain text; empty for none), now and on every later dock. */
    void SetToolTip(const QString& text);
    /** Whether the icon sits in a tray. */
    bool IsDocked() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    /** A mouse button went down on the icon. */
    void pressed(Qt::MouseButton button);
    /** A double-click with the left button on the icon. */
    void doubleClicked();
    /** IsDocked() changed. */
    void dockedChanged();

private:
    void LookForTray();
    void Dock();
    void Undock();

    QIcon Icon_;
    QString Tip_;
    QWidget* Docked_ = nullptr; // owned; deleted later, never from inside its own handlers
    bool Started_ = false;
    bool Filtering_ = false;
    bool InHandler_ = false;      // inside the docked icon's mouse handler
    std::uint32_t Manager_ = 0;   // the tray's manager window
    std::uint32_t Selection_ = 0; // _NET_SYSTEM_TRAY_Sn
    std::uint32_t ManagerAtom_ = 0;
    std::uint32_t Opcode_ = 0;
    std::uint32_t XEmbedInfo_ = 0;
    std::uint32_t Root_ = 0;
};

} // namespace murvel
