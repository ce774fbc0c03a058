// The default handler is given a file URL: whatever a folder or file name holds, it stays one
// local path and never becomes a query, a fragment or an argument.
#include "platform/QtPlatform.h"
#include "platform/PathText.h"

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

    void pathTextNeverThrows() {
        // Not UTF-8: a Latin-1 byte in a folder name must not end the program.
        const std::filesystem::path odd(std::string("/tmp/caf\xe9/data.txt"));
        const QString text = PathText(odd);
        QVERIFY(text.startsWith(QStringLiteral("/tmp/caf")));
        QVERIFY(text.endsWith(QStringLiteral("/data.txt")));
        QVERIFY(QtPlatform::FileUrl(odd).isLocalFile());
    }

    // The handler gets the name's own bytes back from the URL, whatever encoding they are in.
    void fileUrlKeepsTheBytes_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("latin-1") << QByteArray("/tmp/caf\xe9/data.txt");
        QTest::newRow("utf-8") << QByteArray("/tmp/caf\xc3\xa9/log.txt");
        QTest::newRow("lone continuation") << QByteArray("/tmp/\x80\xbf/data.txt");
        QTest::newRow("controls") << QByteArray("/tmp/a\x01\x1f\x7f\xff/data.txt");
        QTest::newRow("url syntax") << QByteArray("/tmp/%e9?#;/data.txt");
    }
    void fileUrlKeepsTheBytes() {
        QFETCH(QByteArray, path);
        const QUrl url = QtPlatform::FileUrl(std::filesystem::path(path.toStdString()));
        QVERIFY(url.isValid());
        QVERIFY(url.isLocalFile());
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        const QByteArray encoded = url.toEncoded();
        QVERIFY2(encoded.startsWith("file:///"), encoded.constData());
        QCOMPARE(QByteArray::fromPercentEncoding(encoded.mid(7)), path);
    }

    void linkUrlTakesPathsAndAddresses_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("address") << QStringLiteral("https://example.org/a?b#c")
                                 << QUrl(QStringLiteral("https://example.org/a?b#c"));
        QTest::newRow("path") << QStringLiteral("/usr/share/doc/Murvel/README.md")
                              << QUrl(QStringLiteral("file:///usr/share/doc/Murvel/README.md"));
        // A path is a path: '#' and '%' are part of the name, not a fragment or an escape.
        QTest::newRow("path with url syntax")
            << QStringLiteral("/opt/a#b/100%/manual.html")
            << QUrl::fromLocalFile(QStringLiteral("/opt/a#b/100%/manual.html"));
    }
    void linkUrlTakesPathsAndAddresses() {
        QFETCH(QString, setting);
        QFETCH(QUrl, url);
        QCOMPARE(LinkUrl(setting), url);
        if (url.isLocalFile())
            QCOMPARE(LinkUrl(setting).toLocalFile(), setting);
    }
};

} // namespace murvel

QTEST_GUILESS_MAIN(murvel::QtPlatformTest)
#include "QtPlatformTest.moc"
