#pragma once

#include "platform/Platform.h"

#include <QPoint>
#include <QUrl>

#include <filesystem>
#include <vector>

class QWidget;

namespace murvel {

/**
 * A Platform that opens nothing: it records every request, in order, and answers the tray and
 * cursor questions with values the test sets.
 */
class RecordingPlatform final : public Platform {
public:
    struct OpacityCall {
        const QWidget* Window;
        int Alpha;
    };

    /** Records the path. */
    void OpenFile(const std::filesystem::path& path) override { OpenedFiles.push_back(path); }
    /** Records the address. */
    void OpenUrl(const QUrl& url) override { OpenedUrls.push_back(url); }
    /** Returns WorkDir. */
    std::filesystem::path WorkingDirectory() const override { return WorkDir; }
    /** Records the window and the alpha. */
    void SetOpacity(QWidget& window, int alpha) override { Opacities.push_back({&window, alpha}); }
    /** Returns HasTray. */
    bool TrayAvailable() const override { return HasTray; }
    /** Returns Cursor. */
    QPoint CursorPos() const override { return Cursor; }

    /** Total number of OpenFile and OpenUrl requests so far. */
    std::size_t OpenCount() const { return OpenedFiles.size() + OpenedUrls.size(); }
    /** Forgets what was recorded; the settable answers stay. */
    void Clear() {
        OpenedFiles.clear();
        OpenedUrls.clear();
        Opacities.clear();
    }

    std::vector<std::filesystem::path> OpenedFiles;
    std::vector<QUrl> OpenedUrls;
    std::vector<OpacityCall> Opacities;

    std::filesystem::path WorkDir = std::filesystem::path("/nonexistent/murvel-work");
    bool HasTray = true;
    QPoint Cursor = QPoint(100, 100);
};

} // namespace murvel
