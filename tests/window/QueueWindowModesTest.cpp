#include "MessageCatcher.h"
#include "TypeText.h"
#include "WindowFixture.h"
#include "controller/ControlIds.h"
#include "controller/TrayCommands.h"
#include "window/ArrowLabel.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace murvel {

using test::WindowFixture;

namespace {

constexpr int SURFACE = 0; // a double-click on the window surface, in a step list

const QByteArray PLACED = "[SYSTEM]\r\nLeft=100\r\nTop=50\r\nSquare=0\r\n";

/** The arrows the user can see: shown, and within the window's present height. */
QStringList ArrowsInView(const WindowFixture& f) {
    QStringList names;
    for (int id : {IDC_OPEN_ENTRY, IDC_CLOSE_ENTRY, IDC_OPEN_SETTINGS, IDC_CLOSE_SETTINGS}) {
        QWidget* arrow = f.Get(id);
        if (arrow->isVisibleTo(&f.Window()) && arrow->geometry().bottom() < f.Window().height() &&
            arrow->geometry().right() < f.Window().width())
            names << arrow->objectName();
    }
    return names;
}

/** A double-click on "Now:", a part of the surface that lies within every mode. */
void DoubleClickSurface(const WindowFixture& f) {
    QTest::mouseDClick(f.Window().windowHandle(), Qt::LeftButton, {}, QPoint(12, 14));
}

void Step(const WindowFixture& f, int id) {
    if (id == SURFACE)
        DoubleClickSurface(f);
    else
        f.ClickThroughWindow(f.Get(id));
}

} // namespace

class QueueWindowModesTest final : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void arrowsThatWriteTheSettings_data();
    void arrowsThatWriteTheSettings();
    void entryPanelTakesTheFocus();
    void tabReachesOnlyWhatIsInView_data();
    void tabReachesOnlyWhatIsInView();
    void panelsStayOnTheScreen_data();
    void panelsStayOnTheScreen();
    void aDragWhileLiftedIsTheNewPlace();
    void everyShowAsksForAllDesktops();
    void aRightPressOpensTheMenu_data();
    void aRightPressOpensTheMenu();
    void storedSquareIsKeptUntilADoubleClick_data();
    void storedSquareIsKeptUntilADoubleClick();
    void doubleClickTargets_data();
    void doubleClickTargets();
    void arrowDoubleClickIsOneClick_data();
    void arrowDoubleClickIsOneClick();
    void escapeEndsTheRunWithoutWriting_data();
    void escapeEndsTheRunWithoutWriting();
    void closingEndsTheRunWithoutWriting();
    void enterAddsInTheEntryBox();
    void enterAppliesInASettingsBox();
    void enterPressesTheFocusedButton();
};

void QueueWindowModesTest::modes_data() {
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("arrows");

    const QSize square(30, 30), compact(420, 72), entry(420, 115), settings(420, 150);
    const QStringList none, openEntry{"IDC_OPEN_ENTRY"},
        entryArrows{"IDC_CLOSE_ENTRY", "IDC_OPEN_SETTINGS"}, closeSettings{"IDC_CLOSE_SETTINGS"};
    const int oe = IDC_OPEN_ENTRY, ce = IDC_CLOSE_ENTRY, os = IDC_OPEN_SETTINGS,
              cs = IDC_CLOSE_SETTINGS;

    QTest::newRow("compact") << QList<int>{} << compact << openEntry;
    QTest::newRow("entry panel") << QList<int>{oe} << entry << entryArrows;
    QTest::newRow("entry panel closed") << QList<int>{oe, ce} << compact << openEntry;
    QTest::newRow("settings panel") << QList<int>{oe, os} << settings << closeSettings;
    QTest::newRow("settings panel closed") << QList<int>{oe, os, cs} << compact << openEntry;
    QTest::newRow("entry panel after settings")
        << QList<int>{oe, os, cs, oe} << entry << entryArrows;
    QTest::newRow("folded from compact") << QList<int>{SURFACE} << square << none;
    QTest::newRow("folded from the entry panel") << QList<int>{oe, SURFACE} << square << none;
    QTest::newRow("folded from the settings panel")
        << QList<int>{oe, os, SURFACE} << square << none;
    QTest::newRow("unfolded to compact") << QList<int>{SURFACE, SURFACE} << compact << openEntry;
    QTest::newRow("unfolded after the entry panel")
        << QList<int>{oe, SURFACE, SURFACE} << compact << openEntry;
    QTest::newRow("unfolded after the settings panel")
        << QList<int>{oe, os, SURFACE, SURFACE} << compact << openEntry;
    QTest::newRow("entry panel after unfolding")
        << QList<int>{oe, os, SURFACE, SURFACE, oe} << entry << entryArrows;
}

void QueueWindowModesTest::modes() {
    QFETCH(QList<int>, steps);
    QFETCH(QSize, size);
    QFETCH(QStringList, arrows);

    WindowFixture f;
    f.Write("pamo.ini", PLACED);
    QueueWindow& window = f.Start();
    int folds = 0;
    for (int id : steps) {
        Step(f, id);
        // No change of size moves the top-left corner.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 50));
        if (id == SURFACE)
            QCOMPARE(f.IniValue("Square"), QString::number(++folds % 2));
    }
    QCOMPARE(window.size(), size);
    QCOMPARE(ArrowsInView(f), arrows);
    const bool folded = size == QSize(30, 30);
    QCOMPARE(window.IsFolded(), folded);
    QCOMPARE(f.Get(IDC_NOW_LABEL)->isVisibleTo(&window), !folded);
    QCOMPARE(window.CurrentSettings().Square, folded ? 1 : 0);
}

void QueueWindowModesTest::arrowsThatWriteTheSettings_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("written");

    QTest::newRow("open entry") << QList<int>{} << int(IDC_OPEN_ENTRY) << QSize(420, 115) << true;
    QTest::newRow("close entry") << QList<int>{IDC_OPEN_ENTRY} << int(IDC_CLOSE_ENTRY)
                                 << QSize(420, 72) << true;
    QTest::newRow("open settings")
        << QList<int>{IDC_OPEN_ENTRY} << int(IDC_OPEN_SETTINGS) << QSize(420, 150) << false;
    QTest::newRow("close settings") << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS}
                                    << int(IDC_CLOSE_SETTINGS) << QSize(420, 72) << true;
}

void QueueWindowModesTest::arrowsThatWriteTheSettings() {
    QFETCH(QList<int>, before);
    QFETCH(int, arrow);
    QFETCH(QSize, size);
    QFETCH(bool, written);

    WindowFixture f;
    f.Write("pamo.ini", PLACED);
    f.Start();
    for (int id : before)
        Step(f, id);
    QVERIFY(QFile::remove(f.Path("pamo.ini")));
    Step(f, arrow);

    QCOMPARE(f.Window().size(), size);
    QCOMPARE(f.Exists("pamo.ini"), written);
    if (written) {
        QCOMPARE(f.IniValue("Left"), QStringLiteral("100"));
        QCOMPARE(f.IniValue("Top"), QStringLiteral("50"));
        QCOMPARE(f.IniValue("Square"), QStringLiteral("0"));
    }
}

void QueueWindowModesTest::entryPanelTakesTheFocus() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    // At start the box and Add lie out of view: typing and Enter there add nothing.
    QCOMPARE(QApplication::focusWidget(), &window);
    QTest::keyClicks(nullptr, QStringLiteral("unseen"));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("0"));
    QVERIFY(f.Get<QLineEdit>(IDC_NEW_TASK)->text().isEmpty());

    f.ClickThroughWindow(f.Get(IDC_OPEN_ENTRY));
    QCOMPARE(window.focusWidget(), f.Get(IDC_NEW_TASK));
    // Typing goes straight into the box.
    QTest::keyClicks(nullptr, QStringLiteral("typed"));
    QCOMPARE(f.Get<QLineEdit>(IDC_NEW_TASK)->text(), QStringLiteral("typed"));
    // Closing the panel takes the focus out of the box with it.
    f.ClickThroughWindow(f.Get(IDC_CLOSE_ENTRY));
    QCOMPARE(QApplication::focusWidget(), &window);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("0"));
}

void QueueWindowModesTest::tabReachesOnlyWhatIsInView_data() {
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QStringList>("reachable");
    const int oe = IDC_OPEN_ENTRY, ce = IDC_CLOSE_ENTRY, os = IDC_OPEN_SETTINGS,
              cs = IDC_CLOSE_SETTINGS;
    // The arrows are buttons: Tab reaches the ones in view.
    const QStringList strip{"IDC_DEL", "IDC_NEXT_LIST", "IDC_SKIP"};
    const QStringList compact = strip + QStringList{"IDC_OPEN_ENTRY"};
    const QStringList entry =
        strip + QStringList{"IDC_ADD", "IDC_NEW_TASK", "IDC_CLOSE_ENTRY", "IDC_OPEN_SETTINGS"};
    const QStringList settings =
        strip + QStringList{"IDC_ADD",     "IDC_NEW_TASK", "IDC_ALPHA",   "IDC_APPLY",
                            "IDC_COLOR_B", "IDC_COLOR_G",  "IDC_COLOR_R", "IDC_CLOSE_SETTINGS"};
    QTest::newRow("compact") << QList<int>{} << compact;
    QTest::newRow("entry panel") << QList<int>{oe} << entry;
    QTest::newRow("settings panel") << QList<int>{oe, os} << settings;
    QTest::newRow("settings panel closed") << QList<int>{oe, os, cs} << compact;
    QTest::newRow("entry panel closed") << QList<int>{oe, ce} << compact;
    QTest::newRow("square") << QList<int>{SURFACE} << QStringList{};
    QTest::newRow("square from the settings panel") << QList<int>{oe, os, SURFACE} << QStringList{};
    QTest::newRow("unfolded") << QList<int>{SURFACE, SURFACE} << compact;
}

void QueueWindowModesTest::tabReachesOnlyWhatIsInView() {
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, reachable);
    reachable.sort();
    WindowFixture f;
    QueueWindow& window = f.Start();
    for (int id : steps)
        Step(f, id);
    QSet<QString> seen;
    for (int i = 0; i < 2 * 20; ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        if (focused == &window)
            continue;
        QVERIFY2(window.rect().contains(focused->geometry()), qPrintable(focused->objectName()));
        seen.insert(focused->objectName());
    }
    QStringList names(seen.begin(), seen.end());
    names.sort();
    QCOMPARE(names, reachable);
}

void QueueWindowModesTest::panelsStayOnTheScreen_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("shownTop");
    QTest::addColumn<int>("writtenTop");
    // Top rows for a strip whose compact form fits just above the screen's lower edge.
    const int bottom = QGuiApplication::primaryScreen()->availableGeometry().bottom() + 1;
    const int home = bottom - 100;
    const int oe = IDC_OPEN_ENTRY, ce = IDC_CLOSE_ENTRY, os = IDC_OPEN_SETTINGS,
              cs = IDC_CLOSE_SETTINGS;
    // pamo.ini holds the corner shown when it was written: after the resize for the arrows
    // that write after it, before it for closing the settings panel.
    QTest::newRow("entry panel") << home << QList<int>{oe} << bottom - 115 << bottom - 115;
    QTest::newRow("settings panel") << home << QList<int>{oe, os} << bottom - 150 << bottom - 115;
    QTest::newRow("settings panel closed")
        << home << QList<int>{oe, os, cs} << home << bottom - 150;
    QTest::newRow("entry panel closed") << home << QList<int>{oe, ce} << home << home;
    QTest::newRow("folded from the settings panel")
        << home << QList<int>{oe, os, SURFACE} << home << home;
    QTest::newRow("reopened") << home << QList<int>{oe, ce, oe} << bottom - 115 << bottom - 115;
    QTest::newRow("room enough") << 50 << QList<int>{oe, os} << 50 << 50;
}

void QueueWindowModesTest::panelsStayOnTheScreen() {
    QFETCH(int, top);
    QFETCH(QList<int>, steps);
    QFETCH(int, shownTop);
    QFETCH(int, writtenTop);
    WindowFixture f;
    f.Write("pamo.ini", "[SYSTEM]\r\nLeft=100\r\nTop=" + QByteArray::number(top) + "\r\n");
    QueueWindow& window = f.Start();
    QCOMPARE(window.pos(), QPoint(100, top));
    for (int id : steps)
        Step(f, id);
    QCOMPARE(window.pos(), QPoint(100, shownTop));
    QCOMPARE(f.IniValue("Top"), QString::number(writtenTop));
    QCOMPARE(f.IniValue("Left"), QStringLiteral("100"));
}

void QueueWindowModesTest::aDragWhileLiftedIsTheNewPlace() {
    WindowFixture f;
    const int bottom = QGuiApplication::primaryScreen()->availableGeometry().bottom() + 1;
    f.Write("pamo.ini", "[SYSTEM]\r\nLeft=100\r\nTop=" + QByteArray::number(bottom - 100) + "\r\n");
    QueueWindow& window = f.Start();
    f.ClickThroughWindow(f.Get(IDC_OPEN_ENTRY));
    const QPoint lifted(100, bottom - 115);
    QCOMPARE(window.pos(), lifted);
    // Drag "Now:" up and left by (40, 60); the pressed point stays under the pointer. The
    // pointer's places are on the screen: the window moves under them.
    QWindow* handle = window.windowHandle();
    const QPoint press = handle->mapToGlobal(QPoint(12, 14));
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->mapFromGlobal(press));
    for (const QPoint step : {QPoint(-4, -6), QPoint(-20, -30), QPoint(-40, -60)}) {
        QTest::mouseMove(handle, handle->mapFromGlobal(press + step));
        QCOMPARE(handle->mapToGlobal(QPoint(12, 14)), press + step);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {},
                        handle->mapFromGlobal(press + QPoint(-40, -60)));
    QCOMPARE(window.pos(), lifted + QPoint(-40, -60));
    // Closing the panel keeps the window where the user put it.
    f.ClickThroughWindow(f.Get(IDC_CLOSE_ENTRY));
    QCOMPARE(window.pos(), lifted + QPoint(-40, -60));
}

void QueueWindowModesTest::aRightPressOpensTheMenu_data() {
    QTest::addColumn<bool>("folded");
    QTest::addColumn<bool>("secondPressOfADoubleClick");
    QTest::newRow("strip") << false << false;
    QTest::newRow("square") << true << false;
    QTest::newRow("strip, pressed again at once") << false << true;
    QTest::newRow("square, pressed again at once") << true << true;
}

void QueueWindowModesTest::aRightPressOpensTheMenu() {
    QFETCH(bool, folded);
    QFETCH(bool, secondPressOfADoubleClick);
    WindowFixture f;
    QueueWindow& window = f.Start();
    if (folded)
        DoubleClickSurface(f);
    QCOMPARE(window.IsFolded(), folded);
    QStringList texts;
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* action : menu->actions())
            texts << action->text();
        menu->close();
    });
    const QPoint at(12, 14);
    const QPoint global = window.mapToGlobal(at);
    QMouseEvent press(secondPressOfADoubleClick ? QEvent::MouseButtonDblClick
                                                : QEvent::MouseButtonPress,
                      QPointF(at), QPointF(global), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(&window, &press);
    QCOMPARE(texts, (QStringList{"表示", "一覧", "ログ", "ヘルプ", "終了"}));
    QCOMPARE(window.IsFolded(), folded);
    QVERIFY(!f.Exists("pamo.ini") || folded);
}

void QueueWindowModesTest::everyShowAsksForAllDesktops() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    // Once before the window is mapped and once after, at start and at every show.
    QCOMPARE(f.Platform().AllDesktopsAsked, (std::vector<bool>{false, true}));
    f.Tray().OnTrayCommand(ID_TRAY_SHOW);
    QVERIFY(!window.isVisible());
    f.Tray().OnTrayCommand(ID_TRAY_SHOW);
    QVERIFY(window.isVisible());
    QCOMPARE(f.Platform().AllDesktopsAsked, (std::vector<bool>{false, true, false, true}));
}

void QueueWindowModesTest::storedSquareIsKeptUntilADoubleClick_data() {
    QTest::addColumn<int>("square");
    QTest::newRow("2") << 2;
    QTest::newRow("-1") << -1;
}

void QueueWindowModesTest::storedSquareIsKeptUntilADoubleClick() {
    QFETCH(int, square);
    WindowFixture f;
    f.Write("pamo.ini", "[SYSTEM]\r\nSquare=" + QByteArray::number(square) + "\r\n");
    QueueWindow& window = f.Start();
    QVERIFY(window.IsFolded());
    QCOMPARE(window.size(), QSize(30, 30));

    // A settings write of another kind (Apply, reached by the keyboard) keeps the value.
    auto* red = f.Get<QLineEdit>(IDC_COLOR_R);
    red->setFocus();
    QTest::keyClick(red, Qt::Key_Return);
    QCOMPARE(f.IniValue("Square"), QString::number(square));
    QVERIFY(window.IsFolded());

    DoubleClickSurface(f);
    QVERIFY(!window.IsFolded());
    QCOMPARE(window.size(), QSize(420, 72));
    QCOMPARE(f.IniValue("Square"), QStringLiteral("0"));
}

void QueueWindowModesTest::doubleClickTargets_data() {
    QTest::addColumn<QString>("target"); // objectName, or a static text's own text
    QTest::addColumn<bool>("folds");

    QTest::newRow("Now: label") << "IDC_NOW_LABEL" << true;
    QTest::newRow("current task") << "IDC_NOW_TEXT" << true;
    QTest::newRow("count") << "IDC_COUNT" << true;
    QTest::newRow("Next: label") << "Next:" << true;
    QTest::newRow("colour row label") << "背景色" << true;
    QTest::newRow("entry group frame") << "group" << true;
    QTest::newRow("push button") << "IDC_SKIP" << false;
    QTest::newRow("edit box") << "IDC_NEW_TASK" << false;
    QTest::newRow("settings box") << "IDC_COLOR_G" << false;
    QTest::newRow("list") << "IDC_NEXT_LIST" << false;
}

void QueueWindowModesTest::doubleClickTargets() {
    QFETCH(QString, target);
    QFETCH(bool, folds);

    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    f.Write("pamo.ini", PLACED);
    QueueWindow& window = f.Start();
    f.ClickThroughWindow(f.Get(IDC_OPEN_ENTRY));
    f.ClickThroughWindow(f.Get(IDC_OPEN_SETTINGS));
    const QByteArray ini = f.Read("pamo.ini");

    QWidget* widget = window.findChild<QWidget*>(target);
    if (!widget) {
        for (auto* label : window.findChildren<QLabel*>())
            if (label->text() == target)
                widget = label;
    }
    if (target == "group") {
        // The frame's top-left corner, clear of the controls inside it.
        auto* group = window.findChild<QGroupBox*>();
        QVERIFY(group);
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {},
                           group->geometry().bottomLeft() + QPoint(1, -2));
    } else {
        QVERIFY2(widget, qPrintable(target));
        f.DoubleClickThroughWindow(widget);
    }
    if (auto* list = f.Get<QComboBox>(IDC_NEXT_LIST))
        list->hidePopup();

    QCOMPARE(window.IsFolded(), folds);
    QCOMPARE(window.size(), folds ? QSize(30, 30) : QSize(420, 150));
    if (folds)
        QCOMPARE(f.IniValue("Square"), QStringLiteral("1"));
    else
        QCOMPARE(f.Read("pamo.ini"), ini);
}

void QueueWindowModesTest::arrowDoubleClickIsOneClick_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QSize>("size");

    QTest::newRow("open entry") << QList<int>{} << int(IDC_OPEN_ENTRY) << QSize(420, 115);
    QTest::newRow("close entry") << QList<int>{IDC_OPEN_ENTRY} << int(IDC_CLOSE_ENTRY)
                                 << QSize(420, 72);
    QTest::newRow("open settings")
        << QList<int>{IDC_OPEN_ENTRY} << int(IDC_OPEN_SETTINGS) << QSize(420, 150);
    QTest::newRow("close settings") << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS}
                                    << int(IDC_CLOSE_SETTINGS) << QSize(420, 72);
}

void QueueWindowModesTest::arrowDoubleClickIsOneClick() {
    QFETCH(QList<int>, before);
    QFETCH(int, arrow);
    QFETCH(QSize, size);

    WindowFixture f;
    f.Write("pamo.ini", PLACED);
    QueueWindow& window = f.Start();
    for (int id : before)
        Step(f, id);
    QSignalSpy clicks(f.Get<ArrowLabel>(arrow), &ArrowLabel::clicked);
    f.DoubleClickThroughWindow(f.Get(arrow));
    QCOMPARE(clicks.size(), 1);
    QVERIFY(!window.IsFolded());
    QCOMPARE(window.size(), size);
    QCOMPARE(f.IniValue("Square"), QStringLiteral("0"));
}

void QueueWindowModesTest::escapeEndsTheRunWithoutWriting_data() {
    QTest::addColumn<int>("focus");
    QTest::newRow("on Add") << int(IDC_ADD);
    QTest::newRow("in the entry box") << int(IDC_NEW_TASK);
    QTest::newRow("in a settings box") << int(IDC_ALPHA);
    QTest::newRow("on the list") << int(IDC_NEXT_LIST);
}

void QueueWindowModesTest::escapeEndsTheRunWithoutWriting() {
    QFETCH(int, focus);
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    QueueWindow& window = f.Start();
    QSignalSpy finished(&window, &QueueWindow::finished);
    f.Get(focus)->setFocus();
    window.move(150, 120); // a move alone is not stored
    QTest::keyClick(f.Get(focus), Qt::Key_Escape);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!f.Exists("pamo.ini"));
    QCOMPARE(f.Read("data.txt"), QByteArray("a\r\nb\r\n"));
}

void QueueWindowModesTest::closingEndsTheRunWithoutWriting() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    QSignalSpy finished(&window, &QueueWindow::finished);
    QVERIFY(window.close());
    QCOMPARE(finished.size(), 1);
    QVERIFY(!f.Exists("pamo.ini"));
}

void QueueWindowModesTest::enterAddsInTheEntryBox() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    QSignalSpy finished(&window, &QueueWindow::finished);
    f.ClickThroughWindow(f.Get(IDC_OPEN_ENTRY));
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    test::TypeText(box, QStringLiteral("by Enter"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(f.Read("data.txt"), QByteArray("by Enter\r\n"));
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Enter); // empty box: the list is rewritten, nothing added
    QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("1"));
    QCOMPARE(finished.size(), 0);
    QVERIFY(window.isVisible());
}

void QueueWindowModesTest::enterAppliesInASettingsBox() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    QSignalSpy finished(&window, &QueueWindow::finished);
    Step(f, IDC_OPEN_ENTRY); // the box is out of sight, and hidden, until its panel opens
    Step(f, IDC_OPEN_SETTINGS);
    auto* green = f.Get<QLineEdit>(IDC_COLOR_G);
    green->setFocus();
    green->selectAll();
    test::TypeText(green, QStringLiteral("16"));
    QTest::keyClick(green, Qt::Key_Return);
    QCOMPARE(window.BackgroundColour(), QColor(255, 16, 255));
    QCOMPARE(f.IniValue("Color_G"), QStringLiteral("16"));
    QVERIFY(!f.Exists("data.txt"));
    QCOMPARE(finished.size(), 0);
}

void QueueWindowModesTest::enterPressesTheFocusedButton() {
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    QueueWindow& window = f.Start();
    QSignalSpy finished(&window, &QueueWindow::finished);
    auto* skip = f.Get<QPushButton>(IDC_SKIP);
    skip->setFocus();
    QTest::keyClick(skip, Qt::Key_Return);
    QCOMPARE(f.Get<QLabel>(IDC_NOW_TEXT)->text(), QStringLiteral("b"));
    auto* del = f.Get<QPushButton>(IDC_DEL);
    del->setFocus();
    QTest::keyClick(del, Qt::Key_Enter);
    QCOMPARE(f.Read("data.txt"), QByteArray("a\r\n"));
    QCOMPARE(finished.size(), 0);
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowModesTest)
#include "QueueWindowModesTest.moc"
