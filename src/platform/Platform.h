#pragma once

#include <QPoint>
#include <QUrl>

#include <filesystem>

class QWidget;

namespace murvel {

/**
 * What the program needs of the desktop beyond plain widgets. One Qt implementation
 * (QtPlatform); tests use a recording fake so that nothing is really opened.
 */
class Platform {
public:
    virtual ~Platform() = default;

    /** Opens a local file with the user's default handler; failures are the handler's business. */
    virtual void OpenFile(const std::filesystem::path& path) = 0;
    /** Opens a web address with the user's default handler. */
    virtual void OpenUrl(const QUrl& url) = 0;
    /** The process's working directory; the queue window takes it once, at start-up. */
    virtual std::filesystem::path WorkingDirectory() const = 0;
    /** Sets the opacity (0 transparent .. 255 opaque) of a top-level window; no-op where
     * unsupported. */
    virtual void SetOpacity(QWidget& window, int alpha) = 0;
    /** Whether the desktop has a notification area for the tray icon. */
    virtual bool TrayAvailable() const = 0;
    /** Whether the tray reports double-clicks on the icon; false for trays that only click. */
    virtual bool TrayReportsDoubleClicks() const { return true; }
    /** The mouse cursor position in screen coordinates. */
    virtual QPoint CursorPos() const = 0;
    /** Asks the window manager to keep a top-level window off the taskbar and the pager. */
    virtual void KeepOffTaskbar(QWidget& /*window*/) {}
};

} // namespace murvel
