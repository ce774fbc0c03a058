// A working folder whose name is not UTF-8 (Latin-1 here) works as any other: outside changes
// are loaded, a save that failed is tried again when the folder changes, and the default
// handler is given the folder's own bytes.
#include "app/TrayDispatch.h"
#include "controller/ControlIds.h"
#include "controller/TrayCommands.h"
#include "platform/QtPlatform.h"
#include "platform/RecordingPlatform.h"
#include "window/QueueWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

namespace murvel {

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QString NowText(const QueueWindow& window) {
    return qobject_cast<QLabel*>(window.Control(IDC_NOW_TEXT))->text();
}

} // namespace

class QueueWindowBytePathTest final : public QObject {
    Q_OBJECT
private slots:
    void aFolderNamedInLatin1Works_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("latin-1") << QByteArray("caf\xe9");
        QTest::newRow("bytes that are no character") << QByteArray("\x80\xff\xfe x");
        QTest::newRow("markup and escapes") << QByteArray("<b>%e9&amp;\\");
    }

    void aFolderNamedInLatin1Works() {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        const fs::path odd = fs::path(dir.path().toStdString()) / name.toStdString();
        fs::create_directory(odd);
        WriteFile(odd / "data.txt", "one\r\n");
        const fs::path former = fs::current_path();
        fs::current_path(odd);
        {
            RecordingPlatform platform;
            platform.WorkDir = odd;
            QueueWindow window(platform);
            window.OnInitDialog();
            TrayDispatch tray(window, platform);
            QCOMPARE(NowText(window), QStringLiteral("one"));

            // Another program changes the list: the window loads it.
            WriteFile(odd / "data.txt", "outside\r\n");
            QTRY_COMPARE(NowText(window), QStringLiteral("outside"));

            // A save that fails is tried again once the folder changes.
            fs::remove(odd / "data.txt");
            fs::create_directory(odd / "data.txt");
            qobject_cast<QLineEdit*>(window.Control(IDC_NEW_TASK))->setText("waiting");
            qobject_cast<QPushButton*>(window.Control(IDC_ADD))->click();
            QVERIFY(window.FailureShown());
            fs::remove(odd / "data.txt");
            QTRY_VERIFY(!window.FailureShown());
            QCOMPARE(ReadFile(odd / "data.txt"), std::string("waiting\r\n"));

            // 一覧 and ログ hand the folder's bytes on, in the URL the desktop gets.
            tray.OnTrayCommand(ID_TRAY_LIST);
            tray.OnTrayCommand(ID_TRAY_LOG);
            QVERIFY(platform.OpenedFiles ==
                    (std::vector<fs::path>{odd / "data.txt", odd / "log.txt"}));
            for (const fs::path& opened : platform.OpenedFiles) {
                const QByteArray url = QtPlatform::FileUrl(opened).toEncoded();
                QCOMPARE(QByteArray::fromPercentEncoding(url.mid(7)),
                         QByteArray::fromStdString(opened.native()));
            }
        }
        fs::current_path(former);
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowBytePathTest)
#include "QueueWindowBytePathTest.moc"
