#pragma once

#include "platform/Platform.h"

#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <vector>

namespace murvel {

/**
 * A Platform that opens nothing: it records every request, in order, and answers the cursor and
 * open questions with values the test sets.
 */
class RecordingPlatform final : public Platform {
public:
    struct OpacityCall {
        const QWidget* Window;
        int Alpha;
    };

    /** Records the path; returns OpenSucceeds. */
    bool OpenFile(const std::filesystem::path& path) override {
        OpenedFiles.push_back(path);
        return OpenSucceeds;
    }
    /** Records the address; returns OpenSucceeds. */
    bool OpenUrl(const QUrl& url) override {
        OpenedUrls.push_back(url);
        return OpenSucceeds;
    }
    /** Returns WorkDir. */
    std::filesystem::path WorkingDirectory() const override { return WorkDir; }
    /** Records the window and the alpha. */
    void SetOpacity(QWidget& window, int alpha) override { Opacities.push_back({&window, alpha}); }
    /** Returns Cursor. */
    QPoint CursorPos() const override { return Cursor; }
    /** Records the window's visibility at the time of the request. */
    void KeepOnAllDesktops(QWidget& window) override;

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
    bool OpenSucceeds = true;
    /** For each KeepOnAllDesktops request: whether the window was visible then. */
    std::vector<bool> AllDesktopsAsked;
    QPoint Cursor = QPoint(100, 100);
};

inline void RecordingPlatform::KeepOnAllDesktops(QWidget& window) {
    AllDesktopsAsked.push_back(window.isVisible());
}

} // namespace murvel
