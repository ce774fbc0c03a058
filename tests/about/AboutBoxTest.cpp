#include "about/AboutBox.h"
#include "about/AboutLinks.h"
#include "about/AboutPages.h"
#include "platform/PathText.h"
#include "platform/RecordingPlatform.h"
#include "res/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

namespace murvel {

namespace {

const std::filesystem::path WORK_DIR = "/tmp/murvel-about-test-work";

// Where a click at a picture pixel ended up, judged by what the platform was asked to open.
QString Opened(const RecordingPlatform& platform) {
    if (platform.OpenCount() != 1)
        return platform.OpenCount() == 0 ? QStringLiteral("nothing") : QStringLiteral("several");
    if (!platform.OpenedFiles.empty())
        return platform.OpenedFiles.front() == WORK_DIR / "manual.html" ? QStringLiteral("manual")
                                                                        : QStringLiteral("file?");
    const QUrl url = platform.OpenedUrls.front();
    const AboutPages pages(QCoreApplication::applicationDirPath());
    if (url == pages.Site())
        return QStringLiteral("site");
    if (url == pages.Site2())
        return QStringLiteral("site2");
    return QStringLiteral("url?");
}

} // namespace

class AboutBoxTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InitResources();
        // Line 2 shows the first page's address but opens the second page: they must differ.
        const AboutPages pages(QCoreApplication::applicationDirPath());
        QVERIFY(pages.Site() != pages.Site2());
    }

    // The second page is the manual installed with the program, looked for from the program's
    // folder, so that it is right under any prefix; a program run from its build folder has
    // none there and opens the manual on the project's page.
    void theManualIsFoundFromTheProgramsFolder_data() {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("local");
        QTest::newRow("installed") << QStringLiteral(MURVEL_DOC_FROM_WINDOW "/manual.html") << true;
        QTest::newRow("not installed") << QString() << false;
        QTest::newRow("a folder by that name")
            << QStringLiteral(MURVEL_DOC_FROM_WINDOW "/manual.html/x") << false;
    }
    void theManualIsFoundFromTheProgramsFolder() {
        QFETCH(QString, installed);
        QFETCH(bool, local);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        // Where the window program is installed, two folders down from the prefix.
        const QString bin = prefix.filePath(QStringLiteral("libexec/murvel"));
        QVERIFY(QDir().mkpath(bin));
        if (!installed.isEmpty()) {
            const QString file = QDir::cleanPath(QDir(bin).filePath(installed));
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QFile manual(file);
            QVERIFY(manual.open(QIODevice::WriteOnly));
        }
        const AboutPages pages(bin);
        const QString manual = QDir::cleanPath(
            QDir(bin).filePath(QStringLiteral(MURVEL_DOC_FROM_WINDOW "/manual.html")));
        if (local) {
            QCOMPARE(pages.Site2(), QUrl::fromLocalFile(manual));
        } else {
            QVERIFY(!pages.Site2().isLocalFile());
            QCOMPARE(pages.Site2().scheme(), QStringLiteral("https"));
            QVERIFY(pages.Site2().path().endsWith(QStringLiteral("/manual.html")));
        }
        QCOMPARE(pages.Site().scheme(), QStringLiteral("https"));
    }

    void init() {
        Platform_ = std::make_unique<RecordingPlatform>();
        Box_ = std::make_unique<AboutBox>(*Platform_, WORK_DIR);
        Box_->show();
        QVERIFY(QTest::qWaitForWindowExposed(Box_.get()));
    }
    void cleanup() {
        Box_.reset();
        Platform_.reset();
    }

    void captionAndSize() {
        QCOMPARE(Box_->windowTitle(), QStringLiteral("ﾀﾞｲｱﾛｸﾞ"));
        QCOMPARE(Box_->size(), QSize(320, 240));
        QCOMPARE(Box_->minimumSize(), QSize(320, 240));
        QCOMPARE(Box_->maximumSize(), QSize(320, 240));
        QVERIFY(Box_->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void showsTheWholePicture() {
        const auto* picture = Box_->findChild<QLabel*>();
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->geometry(), QRect(0, 0, 320, 240));
        const QImage image = picture->pixmap().toImage();
        QCOMPARE(image.size(), QSize(320, 240));
        // White ground, and the upper rule across row 147 that frames the caption lines.
        QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::white));
        QVERIFY(QColor(image.pixel(5, 147)) != QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(5, 146)), QColor(Qt::white));
    }

    // The version is the build's, written over rows the picture leaves free, clear of the
    // click areas and taking no clicks.
    void showsTheBuildsVersion() {
        const auto* version = Box_->findChild<QLabel*>(QStringLiteral("AboutVersion"));
        QVERIFY(version != nullptr);
        QVERIFY(version->isVisible());
        QCOMPARE(version->text(), QStringLiteral("Version " MURVEL_EXPECTED_VERSION));
        QVERIFY(version->geometry().top() >= 108 && version->geometry().bottom() <= 146);
        QVERIFY(version->sizeHint().width() <= version->width());
        QVERIFY(version->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage picture =
            Box_->findChild<QLabel*>(QString())->pixmap().toImage().convertToFormat(
                QImage::Format_RGB32);
        for (int y = version->geometry().top(); y <= version->geometry().bottom(); ++y)
            for (int x = 0; x < 170; ++x)
                QCOMPARE(QColor(picture.pixel(x, y)), QColor(Qt::white));
    }

    void clickAreasHaveTheirNames() {
        for (const char* name : {"IDC_LINK_SITE", "IDC_LINK_SITE2", "IDC_LINK_MANUAL"}) {
            const auto* area = Box_->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY2(area != nullptr, name);
            QVERIFY(area->isVisible());
        }
    }

    void clickAt_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QString>("opens");
        // The maker's name: columns 42..119, rows 153..170.
        QTest::newRow("site first") << QPoint(42, 153) << "site";
        QTest::newRow("site last") << QPoint(119, 170) << "site";
        QTest::newRow("site top right") << QPoint(119, 153) << "site";
        QTest::newRow("site bottom left") << QPoint(42, 170) << "site";
        QTest::newRow("left of site") << QPoint(41, 160) << "nothing";
        QTest::newRow("right of site") << QPoint(120, 160) << "nothing";
        QTest::newRow("above site") << QPoint(80, 152) << "nothing";
        // Row 171 is the first row of the address's area, not the last of the name's.
        QTest::newRow("shared row") << QPoint(80, 171) << "site2";
        QTest::newRow("shared row, left") << QPoint(42, 171) << "site2";
        QTest::newRow("shared row, right") << QPoint(119, 171) << "site2";
        // The address: columns 40..175, rows 171..186.
        QTest::newRow("site2 first") << QPoint(40, 171) << "site2";
        QTest::newRow("site2 last") << QPoint(175, 186) << "site2";
        QTest::newRow("left of site2") << QPoint(39, 178) << "nothing";
        QTest::newRow("right of site2") << QPoint(176, 178) << "nothing";
        QTest::newRow("below site2") << QPoint(100, 187) << "nothing";
        // The word マニュアル: columns 10..66, rows 190..204.
        QTest::newRow("manual first") << QPoint(10, 190) << "manual";
        QTest::newRow("manual last") << QPoint(66, 204) << "manual";
        QTest::newRow("left of manual") << QPoint(9, 197) << "nothing";
        QTest::newRow("right of manual") << QPoint(67, 197) << "nothing";
        QTest::newRow("above manual") << QPoint(30, 189) << "nothing";
        QTest::newRow("below manual") << QPoint(30, 205) << "nothing";
        // The rest of the picture.
        QTest::newRow("credit label") << QPoint(20, 162) << "nothing";
        QTest::newRow("address label") << QPoint(20, 178) << "nothing";
        QTest::newRow("title") << QPoint(60, 65) << "nothing";
        QTest::newRow("illustration") << QPoint(250, 120) << "nothing";
        QTest::newRow("corner") << QPoint(0, 0) << "nothing";
        QTest::newRow("far corner") << QPoint(319, 239) << "nothing";
    }
    void clickAt() {
        QFETCH(QPoint, pixel);
        QFETCH(QString, opens);
        QTest::mouseClick(Box_->windowHandle(), Qt::LeftButton, {}, pixel);
        QCOMPARE(Opened(*Platform_), opens);
        QVERIFY(Box_->isVisible());
    }

    void onlyTheLeftButtonClicks_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void onlyTheLeftButtonClicks() {
        QFETCH(Qt::MouseButton, button);
        for (const QPoint pixel : {QPoint(80, 160), QPoint(100, 178), QPoint(30, 197)})
            QTest::mouseClick(Box_->windowHandle(), button, {}, pixel);
        QCOMPARE(Platform_->OpenCount(), std::size_t(0));
    }

    void everyClickOpensAgainAndTheBoxStaysOpen() {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(Box_->windowHandle(), Qt::LeftButton, {}, QPoint(30, 197));
        QCOMPARE(Platform_->OpenedFiles.size(), std::size_t(3));
        for (const auto& path : Platform_->OpenedFiles)
            QCOMPARE(path, WORK_DIR / "manual.html");
        QVERIFY(Box_->isVisible());
    }

    void theSecondPressOfADoubleClickOpensNothingMore() {
        QTest::mouseDClick(Box_->windowHandle(), Qt::LeftButton, {}, QPoint(80, 160));
        QCOMPARE(Opened(*Platform_), QStringLiteral("site"));
    }

    void keysClose_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("result");
        QTest::newRow("escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers()
                                << int(QDialog::Rejected);
        QTest::newRow("return") << int(Qt::Key_Return) << Qt::KeyboardModifiers()
                                << int(QDialog::Accepted);
        QTest::newRow("keypad enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
            << int(QDialog::Accepted);
    }
    void keysClose() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, result);
        QTest::keyClick(Box_.get(), Qt::Key(key), modifiers);
        QVERIFY(!Box_->isVisible());
        QCOMPARE(Box_->result(), result);
        QCOMPARE(Platform_->OpenCount(), std::size_t(0));
    }

    void otherKeysLeaveItOpen() {
        QTest::keyClick(Box_.get(), Qt::Key_Space);
        QTest::keyClick(Box_.get(), Qt::Key_A);
        QTest::keyClick(Box_.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(Box_->isVisible());
    }

private:
    std::unique_ptr<RecordingPlatform> Platform_;
    std::unique_ptr<AboutBox> Box_;
};

} // namespace murvel

QTEST_MAIN(murvel::AboutBoxTest)
#include "AboutBoxTest.moc"
