#pragma once

#include <QDialog>
#include <QUrl>

#include <filesystem>

class QWidget;

namespace murvel {

class Platform;

/**
 * The about picture with three invisible click areas over its caption lines (IDC_LINK_SITE,
 * IDC_LINK_SITE2, IDC_LINK_MANUAL, their object names): the maker's two web pages and the manual
 * in the working directory. Saves nothing; stays open after a click.
 */
class AboutBox final : public QDialog {
    Q_OBJECT
public:
    AboutBox(Platform& platform, std::filesystem::path workDir, QWidget* parent = nullptr);
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    /** Opens the maker's first web page. */
    void OnLinkSite();
    /** Opens the maker's second web page. */
    void OnLinkSite2();
    /** Opens manual.html of the working directory. */
    void OnLinkManual();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenLink(const QUrl& url);
    QWidget* AddClickArea(const char* name, const QRect& pixels);

    Platform& Platform_;
    std::filesystem::path WorkDir_;
    QWidget* LinkSite_ = nullptr;
    QWidget* LinkSite2_ = nullptr;
    QWidget* LinkManual_ = nullptr;
};

} // namespace murvel
