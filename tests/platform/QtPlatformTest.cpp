// The default handler is given a file URL: whatever a folder or file name holds, it stays one
// local path and never becomes a query, a fragment or an argument.
#include "platform/QtPlatform.h"

#include <QTest>

namespace murvel {

class QtPlatformTest final : public QObject {
    Q_OBJECT
private slots:
    void fileUrlKeepsThePath_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("/home/u/work/data.txt");
        QTest::newRow("blanks and quotes") << QStringLiteral("/tmp/a b 'c' \"d\"/log.txt");
        QTest::newRow("shell words") << QStringLiteral("/tmp/$(rm -rf ~); `x` | y & z/data.txt");
        QTest::newRow("url syntax") << QStringLiteral("/tmp/q?x=1#frag%20/manual.html");
        QTest::newRow("option-like") << QStringLiteral("/tmp/--help/-x data.txt");
        QTest::newRow("japanese") << QStringLiteral("/tmp/作業フォルダ/data.txt");
    }
    void fileUrlKeepsThePath() {
        QFETCH(QString, path);
        const QUrl url = QtPlatform::FileUrl(std::filesystem::path(path.toStdU16String()));
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        QCOMPARE(url.toLocalFile(), path);
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
    }
};

} // namespace murvel

QTEST_GUILESS_MAIN(murvel::QtPlatformTest)
#include "QtPlatformTest.moc"
