#include "platform/QtPlatform.h"

#include "platform/PathText.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <system_error>

namespace murvel {

QUrl QtPlatform::FileUrl(const std::filesystem::path& path) {
    // A file URL, never a command line: nothing in the name can become an argument.
    return FileUrlOf(path);
}

bool QtPlatform::OpenFile(const std::filesystem::path& path) {
    return QDesktopServices::openUrl(FileUrl(path));
}

bool QtPlatform::OpenUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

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

QPoint QtPlatform::CursorPos() const {
    return QCursor::pos();
}

bool QtPlatform::StartSystemMove(QWidget& window) {
    return window.windowHandle() != nullptr && window.windowHandle()->startSystemMove();
}

} // namespace murvel
