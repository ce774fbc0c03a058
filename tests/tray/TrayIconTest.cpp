#include "tray/TrayIcon.h"
#include "controller/TrayCommands.h"
#include "res/Resources.h"
#include "tray/TrayArea.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace murvel {

namespace {

// Runs fn inside the menu's loop, once PopupMenuAt has opened it. A menu that fn left open (a
// failed check returns early) is closed, so that a failure cannot hang the test.
void WhileMenuRuns(TrayIcon& tray, std::function<void()> fn) {
    QTimer::singleShot(0, [&tray, fn = std::move(fn)] {
        fn();
        if (tray.Menu() != nullptr && tray.Menu()->isVisible())
            tray.Menu()->close();
    });
}

bool OnBus(const QString& path) {
    return QDBusConnection::sessionBus().objectRegisteredAt(path) != nullptr;
}

// Whether this process holds the item's well-known name on the session bus.
bool BusNameOwned() {
    const QString name =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/murvel/murvel-16.png"));
}

} // namespace

class TrayIconTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        InitResources();
        QVERIFY(!ProgramIcon().isNull());
    }

    void menuHoldsTheFiveItems() {
        TrayIcon tray(ProgramIcon());
        QCOMPARE(tray.Menu(), nullptr);
        WhileMenuRuns(tray, [&] { QTest::keyClick(tray.Menu(), Qt::Key_Escape); });
        tray.PopupMenuAt(QPoint(50, 50));

        QMenu* menu = tray.Menu();
        QVERIFY(menu != nullptr);
        const QList<QAction*> actions = menu->actions();
        const QStringList texts = {QStringLiteral("表示"), QStringLiteral("一覧"),
                                   QStringLiteral("ログ"), QStringLiteral("ヘルプ"),
                                   QStringLiteral("終了")};
        const QList<int> ids = {ID_TRAY_SHOW, ID_TRAY_LIST, ID_TRAY_LOG, ID_TRAY_HELP,
                                ID_TRAY_EXIT};
        QCOMPARE(actions.size(), texts.size());
        for (int i = 0; i < actions.size(); ++i) {
            const QAction* action = actions[i];
            QCOMPARE(action->text(), texts[i]);
            QCOMPARE(action->data().toInt(), ids[i]);
        }
    }

    void choosingAnItemEmitsItsIdAfterTheMenuClosed_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<int>("id");
        const int ids[] = {ID_TRAY_SHOW, ID_TRAY_LIST, ID_TRAY_LOG, ID_TRAY_HELP, ID_TRAY_EXIT};
        for (int row = 0; row < 5; ++row) {
            QTest::addRow("click %d", ids[row]) << row << false << ids[row];
            QTest::addRow("keys %d", ids[row]) << row << true << ids[row];
        }
    }
    void choosingAnItemEmitsItsIdAfterTheMenuClosed() {
        QFETCH(int, row);
        QFETCH(bool, byKeyboard);
        QFETCH(int, id);
        TrayIcon tray(ProgramIcon());
        QList<int> chosen;
        bool menuOpenAtEmit = true;
        connect(&tray, &TrayIcon::commandChosen, this, [&](int chosenId) {
            chosen.append(chosenId);
            menuOpenAtEmit = tray.Menu()->isVisible();
        });
        WhileMenuRuns(tray, [&] {
            QMenu* menu = tray.Menu();
            QVERIFY(menu->isVisible());
            QVERIFY(chosen.isEmpty());
            if (byKeyboard) {
                for (int i = 0; i <= row; ++i)
                    QTest::keyClick(menu, Qt::Key_Down);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                const QRect item = menu->actionGeometry(menu->actions().at(row));
                QTest::mouseClick(menu, Qt::LeftButton, {}, item.center());
            }
        });
        tray.PopupMenuAt(QPoint(40, 40));

        QCOMPARE(chosen, QList<int>{id});
        QVERIFY(!menuOpenAtEmit);
    }

    void closingWithoutChoosingEmitsNothing_data() {
        QTest::addColumn<bool>("pressOutside");
        QTest::newRow("escape") << false;
        QTest::newRow("press outside") << true;
    }
    void closingWithoutChoosingEmitsNothing() {
        QFETCH(bool, pressOutside);
        TrayIcon tray(ProgramIcon());
        QSignalSpy chosen(&tray, &TrayIcon::commandChosen);
        WhileMenuRuns(tray, [&] {
            QMenu* menu = tray.Menu();
            if (pressOutside)
                QTest::mousePress(menu, Qt::LeftButton, {}, QPoint(-20, -20));
            else
                QTest::keyClick(menu, Qt::Key_Escape);
            QVERIFY(!menu->isVisible());
        });
        tray.PopupMenuAt(QPoint(60, 60));
        QCOMPARE(chosen.count(), 0);
    }

    void everyPopupBuildsAFreshMenu() {
        TrayIcon tray(ProgramIcon());
        QPointer<QMenu> previous;
        for (int round = 0; round < 3; ++round) {
            WhileMenuRuns(tray, [&] {
                // The previous menu is gone by the time the new one runs.
                QVERIFY(previous.isNull());
                QTest::keyClick(tray.Menu(), Qt::Key_Escape);
            });
            tray.PopupMenuAt(QPoint(30, 30));
            QCOMPARE(tray.Menu()->actions().size(), 5);
            QVERIFY(tray.Menu() != previous.data());
            previous = tray.Menu();
        }
    }

    void aPopupRequestWhileTheMenuRunsLeavesItAlone() {
        TrayIcon tray(ProgramIcon());
        QSignalSpy chosen(&tray, &TrayIcon::commandChosen);
        WhileMenuRuns(tray, [&] {
            QPointer<QMenu> running = tray.Menu();
            tray.PopupMenuAt(QPoint(10, 10));
            QVERIFY(!running.isNull());
            QCOMPARE(tray.Menu(), running.data());
            QVERIFY(running->isVisible());
            QTest::keyClick(running, Qt::Key_Down);
            QTest::keyClick(running, Qt::Key_Return);
        });
        tray.PopupMenuAt(QPoint(30, 30));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), int(ID_TRAY_SHOW));
    }

    void trayGesturesBecomeSignals_data() {
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("doubleClicks");
        QTest::addColumn<int>("menuRequests");
        QTest::addColumn<QList<int>>("commands");
        QTest::newRow("toggle") << 0 << 1 << 0 << QList<int>{};
        QTest::newRow("menu") << 1 << 0 << 1 << QList<int>{};
        QTest::newRow("exported item") << 2 << 0 << 0 << QList<int>{int(ID_TRAY_EXIT)};
    }
    void trayGesturesBecomeSignals() {
        QFETCH(int, gesture);
        QFETCH(int, doubleClicks);
        QFETCH(int, menuRequests);
        QFETCH(QList<int>, commands);
        TrayIcon tray(ProgramIcon());
        auto* area = tray.findChild<TrayArea*>();
        QVERIFY(area != nullptr);
        QSignalSpy doubled(&tray, &TrayIcon::doubleClicked);
        QSignalSpy requested(&tray, &TrayIcon::menuRequested);
        QList<int> chosen;
        connect(&tray, &TrayIcon::commandChosen, this, [&](int id) { chosen.append(id); });
        if (gesture == 0)
            emit area->toggleRequested();
        else if (gesture == 1)
            emit area->menuRequested();
        else
            emit area->commandChosen(ID_TRAY_EXIT);
        // The menu request waits for the event loop, out of the tray's own handler.
        QCOMPARE(requested.count(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doubled.count(), doubleClicks);
        QCOMPARE(requested.count(), menuRequests);
        QCOMPARE(chosen, commands);
        // The menu is the window's answer to menuRequested, never opened by the icon itself.
        QCOMPARE(tray.Menu(), nullptr);
    }

    // On a session bus without a tray the icon is still offered there, so that a tray starting
    // later finds it; taken off, it leaves the bus; added again, it comes back.
    void addAndRemove() {
        TrayIcon tray(ProgramIcon());
        QVERIFY(!tray.IsShown());
        const bool bus = QDBusConnection::sessionBus().isConnected();
        for (int round = 0; round < 2; ++round) {
            tray.Add();
            QVERIFY(tray.IsShown());
            // The offscreen platform has no tray of either kind; none can take the icon.
            QCOMPARE(tray.findChild<TrayArea*>()->Current(), TrayArea::Protocol::None);
            if (bus) {
                QVERIFY(OnBus(QStringLiteral("/StatusNotifierItem")));
                QVERIFY(OnBus(QStringLiteral("/MenuBar")));
                QTRY_VERIFY(BusNameOwned());
            }
            tray.Remove();
            tray.Remove(); // a second time is harmless
            QVERIFY(!tray.IsShown());
            if (bus) {
                QVERIFY(!OnBus(QStringLiteral("/StatusNotifierItem")));
                QVERIFY(!OnBus(QStringLiteral("/MenuBar")));
                QTRY_VERIFY(!BusNameOwned());
            }
        }
    }
};

} // namespace murvel

QTEST_MAIN(murvel::TrayIconTest)
#include "TrayIconTest.moc"
