#include "platform/QtPlatform.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QWidget>

#include <system_error>

namespace murvel {

void QtPlatform::OpenFile(const std::filesystem::path& path) {
    // A file URL, never a command line: nothing in the name can become an argument.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdU16String(path.u16string())));
}

void QtPlatform::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

std::filesystem::path QtPlatform::WorkingDirectory() const {
    std::error_code error;
    auto dir = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : dir;
}

void QtPlatform::SetOpacity(QWidget& window, int alpha) {
    // Platforms without window opacity (native Wayland) ignore this silently.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return;
    window.setWindowOpacity(alpha / 255.0);
}

bool QtPlatform::TrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

QPoint QtPlatform::CursorPos() const { return QCursor::pos(); }

} // namespace murvel
