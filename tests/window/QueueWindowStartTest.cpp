#include "MessageCatcher.h"
#include "WindowFixture.h"
#include "controller/ControlIds.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace murvel {

using test::WindowFixture;

namespace {

QPoint PrimaryCorner() {
    return QGuiApplication::primaryScreen()->availableGeometry().topLeft();
}

QStringList SettingsBoxes(const WindowFixture& f) {
    QStringList texts;
    for (int id : {IDC_COLOR_R, IDC_COLOR_G, IDC_COLOR_B, IDC_ALPHA})
        texts << f.Get<QLineEdit>(id)->text();
    return texts;
}

QStringList ListItems(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

class QueueWindowStartTest final : public QObject {
    Q_OBJECT
private slots:
    void settings_data();
    void settings();
    void showsTheTaskList();
    void corner_data();
    void corner();
    void offScreenCornerReachesTheFileOnlyWithTheNextWrite();
};

void QueueWindowStartTest::settings_data() {
    QTest::addColumn<QByteArray>("ini");    // null: no settings file
    QTest::addColumn<QStringList>("boxes"); // R, G, B, opacity
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<bool>("folded");

    const QStringList white = {"255", "255", "255", "255"};
    QTest::newRow("no settings file")
        << QByteArray() << white << QColor(255, 255, 255) << 255 << false;
    QTest::newRow("empty settings file")
        << QByteArray("") << white << QColor(255, 255, 255) << 255 << false;
    QTest::newRow("missing keys take their defaults")
        << QByteArray("[SYSTEM]\r\nColor_G=10\r\n") << QStringList{"255", "10", "255", "255"}
        << QColor(255, 10, 255) << 255 << false;
    QTest::newRow("stored values as they stand")
        << QByteArray("[SYSTEM]\r\nTransparent=200\r\nColor_R=300\r\nColor_G=20\r\nColor_B=-1\r\n"
                      "Left=0\r\nTop=0\r\nSquare=0\r\n")
        << QStringList{"300", "20", "-1", "200"} << QColor(44, 20, 255) << 200 << false;
    QTest::newRow("low opacity raised to 50")
        << QByteArray("[SYSTEM]\r\nTransparent=20\r\n") << QStringList{"255", "255", "255", "20"}
        << QColor(255, 255, 255) << 50 << false;
    QTest::newRow("opacity zero raised to 50")
        << QByteArray("[SYSTEM]\r\nTransparent=0\r\n") << QStringList{"255", "255", "255", "0"}
        << QColor(255, 255, 255) << 50 << false;
    QTest::newRow("low byte of the opacity raised")
        << QByteArray("[SYSTEM]\r\nTransparent=300\r\n") << QStringList{"255", "255", "255", "300"}
        << QColor(255, 255, 255) << 50 << false;
    QTest::newRow("low byte of the opacity kept")
        << QByteArray("[SYSTEM]\r\nTransparent=511\r\n") << QStringList{"255", "255", "255", "511"}
        << QColor(255, 255, 255) << 255 << false;
    QTest::newRow("Square 1") << QByteArray("[SYSTEM]\r\nSquare=1\r\n") << white
                              << QColor(255, 255, 255) << 255 << true;
    QTest::newRow("Square 2") << QByteArray("[SYSTEM]\r\nSquare=2\r\n") << white
                              << QColor(255, 255, 255) << 255 << true;
    QTest::newRow("Square -1") << QByteArray("[SYSTEM]\r\nSquare=-1\r\n") << white
                               << QColor(255, 255, 255) << 255 << true;
}

void QueueWindowStartTest::settings() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, boxes);
    QFETCH(QColor, colour);
    QFETCH(int, opacity);
    QFETCH(bool, folded);

    WindowFixture f;
    if (!ini.isNull())
        f.Write("pamo.ini", ini);
    QueueWindow& window = f.Start();

    QCOMPARE(SettingsBoxes(f), boxes);
    QCOMPARE(f.Get<QLineEdit>(IDC_NEW_TASK)->text(), QString());
    QCOMPARE(window.BackgroundColour(), colour);
    QCOMPARE(window.palette().color(QPalette::Window), colour);
    QCOMPARE(f.Platform().Opacities.size(), std::size_t{1});
    QCOMPARE(f.Platform().Opacities.front().Window, &window);
    QCOMPARE(f.Platform().Opacities.front().Alpha, opacity);
    QCOMPARE(window.IsFolded(), folded);
    QCOMPARE(window.size(), folded ? QSize(30, 30) : QSize(420, 72));
    QCOMPARE(f.Get(IDC_NOW_LABEL)->isVisibleTo(&window), !folded);
    QVERIFY(window.isVisible());
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Start-up reads the settings; it writes no file.
    QCOMPARE(f.Exists("pamo.ini"), !ini.isNull());
    QCOMPARE(f.Read("pamo.ini"), ini);
    QVERIFY(!f.Exists("data.txt"));
    QVERIFY(!f.Exists("log.txt"));
}

void QueueWindowStartTest::showsTheTaskList() {
    WindowFixture f;
    // A free first slot, a gap, CR LF and LF line ends and a last line without one.
    const QByteArray tasks = "\r\nA task text longer than 24 bytes\r\n\r\n二番目\nthird";
    f.Write("data.txt", tasks);
    test::MessageCatcher messages;
    QueueWindow& window = f.Start();

    QCOMPARE(f.Get<QLabel>(IDC_NOW_TEXT)->text(), QStringLiteral("A task text longer than ..."));
    auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
    QCOMPARE(ListItems(list), (QStringList{QStringLiteral("二番目"), QStringLiteral("third")}));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("3"));
    QCOMPARE(window.Queue().Current(), 1);

    QCOMPARE(f.Get(IDC_NOW_TEXT)->font().pixelSize(), 24);
    QVERIFY(f.Get(IDC_COUNT)->font().pixelSize() != 24);
    // Add lies out of view in the compact strip: the keys go to the window itself.
    QCOMPARE(window.focusWidget(), &window);
    QCOMPARE(window.size(), QSize(420, 72));

    // Neither the task list nor the settings are written, not even by the list's selection,
    // which happens at once: what start-up posted has run when the posted events have.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(f.Read("data.txt"), tasks);
    QVERIFY(!f.Exists("pamo.ini"));
    QVERIFY(!f.Exists("log.txt"));
    QVERIFY(messages.Messages().isEmpty());
}

void QueueWindowStartTest::corner_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("square");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("on the screen") << 100 << 50 << 0 << QPoint(100, 50);
    QTest::newRow("folded on the screen") << 200 << 150 << 1 << QPoint(200, 150);
    QTest::newRow("partly off the screen") << -100 << 10 << 0 << QPoint(-100, 10);
    QTest::newRow("off every screen") << -5000 << -5000 << 0 << PrimaryCorner();
    QTest::newRow("folded off every screen") << 30000 << 20 << 1 << PrimaryCorner();
}

void QueueWindowStartTest::corner() {
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, square);
    QFETCH(QPoint, corner);

    WindowFixture f;
    f.Write("pamo.ini", QStringLiteral("[SYSTEM]\r\nLeft=%1\r\nTop=%2\r\nSquare=%3\r\n")
                            .arg(left)
                            .arg(top)
                            .arg(square)
                            .toUtf8());
    QueueWindow& window = f.Start();
    QCOMPARE(window.frameGeometry().topLeft(), corner);
}

void QueueWindowStartTest::offScreenCornerReachesTheFileOnlyWithTheNextWrite() {
    WindowFixture f;
    const QByteArray ini = "[SYSTEM]\r\nLeft=5000\r\nTop=-3000\r\nSquare=0\r\n";
    f.Write("pamo.ini", ini);
    QueueWindow& window = f.Start();
    QCOMPARE(window.frameGeometry().topLeft(), PrimaryCorner());
    QCOMPARE(f.Read("pamo.ini"), ini);

    f.DoubleClickThroughWindow(f.Get(IDC_NOW_TEXT));
    QVERIFY(window.IsFolded());
    QCOMPARE(f.IniValue("Left"), QString::number(PrimaryCorner().x()));
    QCOMPARE(f.IniValue("Top"), QString::number(PrimaryCorner().y()));
    QCOMPARE(f.IniValue("Square"), QStringLiteral("1"));
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowStartTest)
#include "QueueWindowStartTest.moc"
