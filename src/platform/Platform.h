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

    /**
     * Opens a local file with the user's default handler. False when no handler could be
     * started (none is set up); what the handler itself does later is its business.
     */
    virtual bool OpenFile(const std::filesystem::path& path) = 0;
    /** Opens a web address with the user's default handler; false as OpenFile. */
    virtual bool OpenUrl(const QUrl& url) = 0;
    /** The process's working directory; the queue window takes it once, at start-up. */
    virtual std::filesystem::path WorkingDirectory() const = 0;
    /** Sets the opacity (0 transparent .. 255 opaque) of a top-level window; no-op where
     * unsupported. */
    virtual void SetOpacity(QWidget& window, int alpha) = 0;
    /** The mouse cursor position in screen coordinates. */
    virtual QPoint CursorPos() const = 0;
    /** Asks the window manager to keep a top-level window off the taskbar and the pager. */
    virtual void KeepOffTaskbar(QWidget& /*window*/) {}
    /**
     * Hands a drag of the window to the window manager as if it had begun at pressed (screen
     * coordinates), so that the pressed point follows the pointer. False where the window
     * manager cannot move it: the caller moves the window itself.
     */
    virtual bool StartWindowMove(QWidget& /*window*/, const QPoint& /*pressed*/) { return false; }
    /** Asks the window manager to show a top-level window on every workspace. */
    virtual void KeepOnAllDesktops(QWidget& /*window*/) {}
};

} // namespace murvel
