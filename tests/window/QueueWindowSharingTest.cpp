// What the user writes into data.txt is never destroyed: two windows on one folder, lines
// beyond the queue, and nothing from a file or a box can change what the default handler opens.
#include "MessageCatcher.h"
#include "WindowFixture.h"
#include "about/AboutLinks.h"
#include "platform/PathText.h"

#include "about/AboutBox.h"
#include "about/AboutPages.h"
#include "controller/ControlIds.h"
#include "controller/TrayCommands.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace murvel {

namespace {

QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

void AddThroughBox(QueueWindow& window, const QString& text) {
    qobject_cast<QLineEdit*>(window.Control(IDC_NEW_TASK))->setText(text);
    qobject_cast<QPushButton*>(window.Control(IDC_ADD))->click();
}

// The count the window shows.
int CountOf(const QueueWindow& window) {
    return qobject_cast<QLabel*>(window.Control(IDC_COUNT))->text().toInt();
}

} // namespace

class QueueWindowSharingTest final : public QObject {
    Q_OBJECT
private slots:
    void twoWindowsAddingInTurnKeepEveryTask() {
        test::WindowFixture fixture;
        fixture.Write(QStringLiteral("data.txt"), "start\r\n");
        QueueWindow& first = fixture.Start();
        RecordingPlatform platform;
        platform.WorkDir = fixture.Platform().WorkDir;
        QueueWindow second(platform);
        second.OnInitDialog();

        AddThroughBox(first, QStringLiteral("a1"));
        AddThroughBox(second, QStringLiteral("b1"));
        AddThroughBox(first, QStringLiteral("a2"));
        AddThroughBox(second, QStringLiteral("b2"));

        QList<QByteArray> lines = Lines(fixture.Read(QStringLiteral("data.txt")));
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines, (QList<QByteArray>{"a1", "a2", "b1", "b2", "start"}));
        // Each window follows the other's writes.
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(first), 5, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(CountOf(second), 5, 2000);
    }

    void linesBeyondTheQueueSurviveAddAndDel() {
        test::WindowFixture fixture;
        QByteArray file;
        QList<QByteArray> tail;
        for (int i = 0; i < 200; ++i) {
            const QByteArray line = "line" + QByteArray::number(i);
            file += line + "\r\n";
            if (i >= 128)
                tail << line;
        }
        fixture.Write(QStringLiteral("data.txt"), file);
        QueueWindow& window = fixture.Start();
        QCOMPARE(CountOf(window), 128);

        qobject_cast<QPushButton*>(window.Control(IDC_DEL))->click();
        QList<QByteArray> lines = Lines(fixture.Read(QStringLiteral("data.txt")));
        QCOMPARE(lines.size(), 199);
        QCOMPARE(lines.first(), QByteArray("line1"));
        QCOMPARE(lines.mid(127), tail);

        AddThroughBox(window, QStringLiteral("new"));
        lines = Lines(fixture.Read(QStringLiteral("data.txt")));
        QCOMPARE(lines.size(), 200);
        QCOMPARE(lines.at(127), QByteArray("new"));
        QCOMPARE(lines.mid(128), tail);
    }

    void pastedLineBreaksAndEndOfFileStayInOneTask() {
        test::WindowFixture fixture;
        QueueWindow& window = fixture.Start();
        AddThroughBox(window, QStringLiteral("one"));
        AddThroughBox(window, QStringLiteral("two\x1a"
                                             "after"));
        AddThroughBox(window, QStringLiteral("three\nfour\r\nfive"));
        AddThroughBox(window, QStringLiteral("last"));
        QCOMPARE(fixture.Read(QStringLiteral("data.txt")),
                 QByteArray("one\r\ntwo after\r\nthree four  five\r\nlast\r\n"));
        // A second start in the same folder finds every task again.
        RecordingPlatform platform;
        platform.WorkDir = fixture.Platform().WorkDir;
        QueueWindow again(platform);
        again.OnInitDialog();
        QCOMPARE(CountOf(again), 4);
    }

    void editWhileTheQueueFullNoticeIsOpenIsKept() {
        test::WindowFixture fixture;
        QByteArray full;
        for (int i = 0; i < MAX_TASKS; ++i)
            full += "task" + QByteArray::number(i) + "\r\n";
        fixture.Write(QStringLiteral("data.txt"), full);
        QueueWindow& window = fixture.Start();
        // While the notice is open another program rewrites the list; then the user closes it.
        QTimer::singleShot(0, this, [&fixture] {
            fixture.Write(QStringLiteral("data.txt"), "outside\r\n");
            auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(notice);
            notice->accept();
        });
        AddThroughBox(window, QStringLiteral("one too many"));
        QCOMPARE(fixture.Read(QStringLiteral("data.txt")), QByteArray("outside\r\n"));
        QCOMPARE(CountOf(window), 1);
    }

    void startsInAFolderWhoseNameIsNotUtf8() {
        QTemporaryDir dir;
        const std::filesystem::path odd =
            std::filesystem::path(dir.path().toStdString()) / std::string("caf\xe9");
        std::filesystem::create_directory(odd);
        const std::filesystem::path former = std::filesystem::current_path();
        std::filesystem::current_path(odd);
        {
            RecordingPlatform platform;
            platform.WorkDir = odd;
            QueueWindow window(platform);
            window.OnInitDialog();
            TrayDispatch tray(window, platform);
            AddThroughBox(window, QStringLiteral("task"));
            tray.OnTrayCommand(ID_TRAY_LIST);
            QVERIFY(platform.OpenedFiles == std::vector<std::filesystem::path>{odd / "data.txt"});
        }
        std::filesystem::current_path(former);
        QVERIFY(std::filesystem::exists(odd / "data.txt"));
    }

    // No default handler (nothing to open files or pages with): each of the five ways to open
    // something says so once, naming what it could not open, after the settings were written.
    void aFailedOpenIsTold_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("target");
        QTest::newRow("一覧") << int(ID_TRAY_LIST) << QString() << QStringLiteral("data.txt");
        QTest::newRow("ログ") << int(ID_TRAY_LOG) << QString() << QStringLiteral("log.txt");
        QTest::newRow("manual") << int(ID_TRAY_HELP) << QStringLiteral("IDC_LINK_MANUAL")
                                << QStringLiteral("manual.html");
        const QUrl site = LinkUrl(QStringLiteral(MURVEL_SITE_URL));
        QTest::newRow("site") << int(ID_TRAY_HELP) << QStringLiteral("IDC_LINK_SITE")
                              << (site.isLocalFile() ? site.toLocalFile() : site.toDisplayString());
    }
    void aFailedOpenIsTold() {
        QFETCH(int, command);
        QFETCH(QString, area);
        QFETCH(QString, target);
        test::WindowFixture fixture;
        fixture.Platform().OpenSucceeds = false;
        fixture.Start();
        test::MessageCatcher messages;
        // The command; in the about box, a click on the link's area too.
        const auto open = [&] {
            if (!area.isEmpty()) {
                QTimer::singleShot(0, this, [&] {
                    auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
                    QVERIFY(about);
                    QTest::mouseClick(about->findChild<QWidget*>(area), Qt::LeftButton);
                    about->reject();
                });
            }
            fixture.Tray().OnTrayCommand(command);
        };
        open();
        QCOMPARE(fixture.Platform().OpenCount(), std::size_t{1});
        QCOMPARE(messages.Messages().size(), 1);
        const test::CaughtMessage& message = messages.Messages().front();
        const QString named =
            target.startsWith(QLatin1Char('/')) || target.contains(QLatin1Char(':'))
                ? target
                : fixture.Path(target);
        QVERIFY2(message.Text.contains(QStringLiteral("「%1」").arg(named)),
                 qPrintable(message.Text));
        QCOMPARE(message.Icon, QMessageBox::Warning);
        QCOMPARE(message.Title, QCoreApplication::applicationName());
        QVERIFY(fixture.Exists(QStringLiteral("pamo.ini")));

        // Where a handler starts, nothing is said.
        fixture.Platform().OpenSucceeds = true;
        open();
        QCOMPARE(fixture.Platform().OpenCount(), std::size_t{2});
        QCOMPARE(messages.Messages().size(), 1);
    }

    void onlyFixedTargetsAreOpened() {
        // A folder and a task list full of text that would mean something to a shell or a URL.
        QTemporaryDir dir;
        const QString hostile = dir.filePath(QStringLiteral("a b'$(touch pwned)`;|&?#%20--x"));
        QVERIFY(QDir().mkpath(hostile));
        const QString former = QDir::currentPath();
        QVERIFY(QDir::setCurrent(hostile));
        const std::filesystem::path work(hostile.toStdU16String());
        {
            QFile data(hostile + QStringLiteral("/data.txt"));
            QVERIFY(data.open(QIODevice::WriteOnly));
            data.write("$(xdg-open https://example.com)\r\nfile:///etc/passwd\r\n--help\r\n");
        }
        RecordingPlatform platform;
        platform.WorkDir = work;
        QueueWindow window(platform);
        window.OnInitDialog();
        TrayDispatch tray(window, platform);
        AddThroughBox(window, QStringLiteral("../../etc/shadow; rm -rf ~"));

        tray.OnTrayCommand(ID_TRAY_LIST);
        tray.OnTrayCommand(ID_TRAY_LOG);
        // The about box: every click area once, then close it.
        QTimer::singleShot(0, this, [] {
            auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            QVERIFY(about);
            for (const char* area : {"IDC_LINK_SITE", "IDC_LINK_SITE2", "IDC_LINK_MANUAL"}) {
                auto* widget = about->findChild<QWidget*>(QString::fromLatin1(area));
                QVERIFY(widget);
                QTest::mouseClick(widget, Qt::LeftButton);
            }
            about->reject();
        });
        tray.OnTrayCommand(ID_TRAY_HELP);

        const std::vector<std::filesystem::path> files = {work / "data.txt", work / "log.txt",
                                                          work / "manual.html"};
        QVERIFY(platform.OpenedFiles == files);
        const AboutPages pages(QCoreApplication::applicationDirPath());
        const std::vector<QUrl> urls = {pages.Site(), pages.Site2()};
        QVERIFY(platform.OpenedUrls == urls);
        QVERIFY(!QFile::exists(hostile + QStringLiteral("/pwned")));
        QDir::setCurrent(former);
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowSharingTest)
#include "QueueWindowSharingTest.moc"
