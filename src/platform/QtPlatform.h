#pragma once

#include "platform/Platform.h"

namespace murvel {

/**
 * The desktop through Qt: QDesktopServices, window opacity, QSystemTrayIcon, QtDBus, QCursor.
 */
class QtPlatform final : public Platform {
public:
    void OpenFile(const std::filesystem::path& path) override;
    void OpenUrl(const QUrl& url) override;
    std::filesystem::path WorkingDirectory() const override;
    void SetOpacity(QWidget& window, int alpha) override;
    bool TrayAvailable() const override;
    bool TrayReportsDoubleClicks() const override;
    QPoint CursorPos() const override;
    void KeepOffTaskbar(QWidget& window) override;

    /** The file URL the default handler is given for path: never a command line. */
    static QUrl FileUrl(const std::filesystem::path& path);
};

} // namespace murvel
