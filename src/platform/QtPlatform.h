#pragma once

#include "platform/Platform.h"

namespace murvel {

/**
 * The desktop through Qt: QDesktopServices, window opacity, QCursor, and the window manager's hints
 * on X11.
 */
class QtPlatform final : public Platform {
public:
    bool OpenFile(const std::filesystem::path& path) override;
    bool OpenUrl(const QUrl& url) override;
    std::filesystem::path WorkingDirectory() const override;
    void SetOpacity(QWidget& window, int alpha) override;
    QPoint CursorPos() const override;
    void KeepOffTaskbar(QWidget& window) override;
    bool StartWindowMove(QWidget& window, const QPoint& pressed) override;
    void KeepOnAllDesktops(QWidget& window) override;

    /** The file URL the default handler is given for path: never a command line. */
    static QUrl FileUrl(const std::filesystem::path& path);

private:
    /** Qt's own system move; false when the window has no native window or the platform has none.
     */
    static bool StartSystemMove(QWidget& window);
};

} // namespace murvel
