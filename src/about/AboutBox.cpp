#include "about/AboutBox.h"
#include "about/AboutLinks.h"
#include "about/AboutPages.h"
#include "controller/WindowTexts.h"
#include "platform/PathText.h"
#include "text/UiTexts.h"

#include "platform/Platform.h"
#include "window/Notices.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

#include <utility>

namespace murvel {

namespace {

constexpr int PICTURE_WIDTH = 320;
constexpr int PICTURE_HEIGHT = 240;

// Picture pixels, both ends included.
QRect Pixels(int left, int right, int top, int bottom) {
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

AboutBox::AboutBox(Platform& platform, std::filesystem::path workDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Platform_(platform), WorkDir_(std::move(workDir)) {
    setWindowTitle(QString::fromUtf8(ABOUT_TITLE.data()));
    setFixedSize(PICTURE_WIDTH, PICTURE_HEIGHT);

    // The picture lets presses through to the dialog; the click areas lie above it.
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/murvel/about.png")));
    picture->setGeometry(0, 0, PICTURE_WIDTH, PICTURE_HEIGHT);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The version is written over the picture, in the picture's caption colour on the free rows
    // 116 to 124, so that it is always the build's own.
    auto* version =
        new QLabel(QString::fromStdString(AboutVersionText(MURVEL_PROJECT_VERSION)), this);
    version->setObjectName(QStringLiteral("AboutVersion"));
    version->setTextFormat(Qt::PlainText);
    QFont versionFont = font();
    versionFont.setPixelSize(12);
    version->setFont(versionFont);
    version->setStyleSheet(QStringLiteral("color: #8a7a6c; background: transparent;"));
    version->setGeometry(16, 113, 150, 14);
    version->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The name's and the address's areas meet at row 171, where the address's begins in the
    // dialog-unit layout (102 + 12 units), so the name's area ends on row 170.
    LinkSite_ = AddClickArea("IDC_LINK_SITE", Pixels(42, 119, 153, 170));
    LinkSite2_ = AddClickArea("IDC_LINK_SITE2", Pixels(40, 175, 171, 186));
    LinkManual_ = AddClickArea("IDC_LINK_MANUAL", Pixels(10, 66, 190, 204));
}

void AboutBox::OnLinkSite() {
    OpenLink(AboutPages(QCoreApplication::applicationDirPath()).Site());
}

void AboutBox::OnLinkSite2() {
    OpenLink(AboutPages(QCoreApplication::applicationDirPath()).Site2());
}

void AboutBox::OnLinkManual() {
    const std::filesystem::path manual = WorkDir_ / "manual.html";
    if (!Platform_.OpenFile(manual))
        ShowOpenFailure(this, PathText(manual));
}

void AboutBox::OpenLink(const QUrl& url) {
    if (!Platform_.OpenUrl(url))
        ShowOpenFailure(this, url.isLocalFile() ? url.toLocalFile() : url.toDisplayString());
}

QWidget* AboutBox::AddClickArea(const char* name, const QRect& pixels) {
    auto* area = new QWidget(this);
    area->setObjectName(QString::fromLatin1(name));
    area->setGeometry(pixels);
    area->installEventFilter(this);
    return area;
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    // A single left press is the click; the second press of a double-click arrives as
    // MouseButtonDblClick and opens nothing more.
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    if (watched == LinkSite_)
        OnLinkSite();
    else if (watched == LinkSite2_)
        OnLinkSite2();
    else if (watched == LinkManual_)
        OnLinkManual();
    else
        return QDialog::eventFilter(watched, event);
    return true;
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // There is no button to be the default one, so Enter closes the box itself.
    const bool plainEnter =
        event->modifiers() == Qt::NoModifier ||
        (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plainEnter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace murvel
