// The strip's keys on the real window: each does what its control does, only when that control
// is in view, and none types into the focused box.
#include "WindowFixture.h"

#include "controller/ControlIds.h"
#include "controller/TrayCommands.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace murvel {

namespace {

QByteArray Lines(const QByteArray& bytes) {
    QByteArray out = bytes;
    out.replace("\r\n", ",");
    return out;
}

void Press(QueueWindow& window, Qt::Key key) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, key, Qt::AltModifier);
}

} // namespace

class QueueWindowKeysTest final : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<QByteArray>("folded");
        QTest::addColumn<bool>("entryOpen");
        QTest::addColumn<int>("key");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QSize>("size");

        const QByteArray three = "a,b,c,";
        const QSize compact(420, 72), entry(420, 115), square(30, 30);
        QTest::newRow("Alt+D finishes")
            << QByteArray("0") << false << int(Qt::Key_D) << QByteArray("b,c,") << compact;
        QTest::newRow("Alt+S skips")
            << QByteArray("0") << false << int(Qt::Key_S) << three << compact;
        QTest::newRow("Alt+A adds the box's text")
            << QByteArray("0") << true << int(Qt::Key_A) << QByteArray("a,b,c,typed,") << entry;
        QTest::newRow("Alt+A out of view adds nothing")
            << QByteArray("0") << false << int(Qt::Key_A) << three << compact;
        QTest::newRow("Alt+E opens the entry panel")
            << QByteArray("0") << false << int(Qt::Key_E) << three << entry;
        QTest::newRow("Alt+E closes it")
            << QByteArray("0") << true << int(Qt::Key_E) << three << compact;
        QTest::newRow("Alt+F folds")
            << QByteArray("0") << false << int(Qt::Key_F) << three << square;
        QTest::newRow("Alt+F unfolds")
            << QByteArray("1") << false << int(Qt::Key_F) << three << compact;
        QTest::newRow("Alt+D in the square does nothing")
            << QByteArray("1") << false << int(Qt::Key_D) << three << square;
    }

    void keys() {
        QFETCH(QByteArray, folded);
        QFETCH(bool, entryOpen);
        QFETCH(int, key);
        QFETCH(QByteArray, list);
        QFETCH(QSize, size);

        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "a\r\nb\r\nc\r\n");
        f.Write(QStringLiteral("pamo.ini"),
                "[SYSTEM]\r\nLeft=100\r\nTop=50\r\nSquare=" + folded + "\r\n");
        QueueWindow& window = f.Start();
        if (entryOpen) {
            window.OnOpenEntry();
            f.Get<QLineEdit>(IDC_NEW_TASK)->setText(QStringLiteral("typed"));
        } else {
            f.Get<QLineEdit>(IDC_NEW_TASK)->setText(QStringLiteral("unseen"));
        }
        const QString before = f.Get<QLabel>(IDC_NOW_TEXT)->text();
        Press(window, static_cast<Qt::Key>(key));
        QCOMPARE(Lines(f.Read(QStringLiteral("data.txt"))), list);
        QCOMPARE(window.size(), size);
        if (key == Qt::Key_S)
            QVERIFY(f.Get<QLabel>(IDC_NOW_TEXT)->text() != before);
    }

    void altNOpensTheList() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "a\r\nb\r\n");
        QueueWindow& window = f.Start();
        Press(window, Qt::Key_N);
        QTRY_VERIFY(f.Get<QComboBox>(IDC_NEXT_LIST)->view()->isVisible());
    }

    void showFromTheMenuBringsAShownStripForward() {
        test::WindowFixture f;
        QueueWindow& window = f.Start();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        f.Tray().OnTrayCommand(ID_TRAY_SHOW); // shown, not in front: forward, not hidden
        QVERIFY(window.isVisible());
        QTRY_VERIFY(window.isActiveWindow());
        f.Tray().OnTrayCommand(ID_TRAY_SHOW); // in front already: hidden, as before
        QVERIFY(!window.isVisible());
        f.Tray().OnTrayCommand(ID_TRAY_SHOW);
        QVERIFY(window.isVisible());
    }

    void noKeyTypesIntoTheFocusedBox() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "a\r\n");
        QueueWindow& window = f.Start();
        window.OnOpenEntry();
        auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
        QVERIFY(box->hasFocus());
        for (Qt::Key key : {Qt::Key_S, Qt::Key_E, Qt::Key_N, Qt::Key_D})
            QTest::keyClick(box, key, Qt::AltModifier);
        QVERIFY2(box->text().isEmpty(), qPrintable(box->text()));
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowKeysTest)
#include "QueueWindowKeysTest.moc"
