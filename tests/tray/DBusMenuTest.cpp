// The exported menu as a host reads and drives it: the layout of the five items, property
// filters, and which events reach the commands.
#include "tray/DBusMenu.h"
#include "controller/TrayCommands.h"

#include <QSignalSpy>
#include <QTest>

namespace murvel {

class DBusMenuTest final : public QObject {
    Q_OBJECT
private slots:
    void layoutHoldsTheFiveItems() {
        DBusMenu menu;
        DBusMenuLayout layout;
        menu.GetLayout(0, -1, {}, layout);
        QCOMPARE(layout.Id, 0);
        QCOMPARE(layout.Properties.value(QStringLiteral("children-display")).toString(),
                 QStringLiteral("submenu"));
        QCOMPARE(layout.Children.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const DBusMenuLayout& item = layout.Children[i];
            QCOMPARE(item.Id, int(TRAY_MENU_ITEMS[i].Id));
            QCOMPARE(item.Properties.value(QStringLiteral("label")).toString(),
                     QString::fromUtf8(TRAY_MENU_ITEMS[i].Text.data()));
            // Plain items: no mnemonic, no toggle, no icon, nothing disabled or hidden.
            QVERIFY(!item.Properties.value(QStringLiteral("label")).toString().contains('_'));
            QCOMPARE(item.Properties.keys(), QStringList{QStringLiteral("label")});
            QVERIFY(item.Children.isEmpty());
        }
    }

    void layoutKeepsOnlyTheAskedProperties_data() {
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rootKeys");
        QTest::addColumn<int>("children");
        QTest::addColumn<QStringList>("childKeys");
        const QStringList label{QStringLiteral("label")};
        const QStringList display{QStringLiteral("children-display")};
        QTest::newRow("labels only") << 0 << -1 << label << QStringList{} << 5 << label;
        QTest::newRow("unknown name") << 0 << -1 << QStringList{QStringLiteral("icon-name")}
                                      << QStringList{} << 5 << QStringList{};
        QTest::newRow("root alone") << 0 << 0 << QStringList{} << display << 0 << QStringList{};
        QTest::newRow("one item") << int(ID_TRAY_EXIT) << -1 << QStringList{} << label << 0
                                  << QStringList{};
    }
    void layoutKeepsOnlyTheAskedProperties() {
        QFETCH(int, parent);
        QFETCH(int, depth);
        QFETCH(QStringList, names);
        QFETCH(QStringList, rootKeys);
        QFETCH(int, children);
        QFETCH(QStringList, childKeys);
        DBusMenu menu;
        DBusMenuLayout layout;
        menu.GetLayout(parent, depth, names, layout);
        QCOMPARE(layout.Id, parent);
        QCOMPARE(layout.Properties.keys(), rootKeys);
        QCOMPARE(layout.Children.size(), children);
        for (const DBusMenuLayout& child : layout.Children)
            QCOMPARE(child.Properties.keys(), childKeys);
    }

    void groupPropertiesSkipUnknownIds() {
        DBusMenu menu;
        const DBusMenuItemList items =
            menu.GetGroupProperties({ID_TRAY_LOG, 202, ID_TRAY_SHOW, 999}, {});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].Id, int(ID_TRAY_LOG));
        QCOMPARE(items[0].Properties.value(QStringLiteral("label")).toString(),
                 QStringLiteral("ログ"));
        QCOMPARE(items[1].Id, int(ID_TRAY_SHOW));
        QCOMPARE(menu.GetProperty(ID_TRAY_HELP, QStringLiteral("label")).variant().toString(),
                 QStringLiteral("ヘルプ"));
    }

    // Only a click on an item is a command, and it arrives from the event loop, after the
    // host's call has been answered.
    void onlyClicksOnItemsAreCommands_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("command");
        QTest::newRow("click on exit") << int(ID_TRAY_EXIT) << "clicked" << true;
        QTest::newRow("click on show") << int(ID_TRAY_SHOW) << "clicked" << true;
        QTest::newRow("hover") << int(ID_TRAY_EXIT) << "hovered" << false;
        QTest::newRow("opened") << 0 << "opened" << false;
        QTest::newRow("click on the root") << 0 << "clicked" << false;
        QTest::newRow("click on no item") << 202 << "clicked" << false;
    }
    void onlyClicksOnItemsAreCommands() {
        QFETCH(int, id);
        QFETCH(QString, event);
        QFETCH(bool, command);
        for (const bool grouped : {false, true}) {
            DBusMenu menu;
            QSignalSpy clicked(&menu, &DBusMenu::itemClicked);
            QList<int> unknown;
            if (grouped)
                unknown = menu.EventGroup({{id, event, QDBusVariant(0), 0}});
            else
                menu.Event(id, event, QDBusVariant(0), 0);
            QCOMPARE(clicked.count(), 0);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(clicked.count(), command ? 1 : 0);
            if (command)
                QCOMPARE(clicked.at(0).at(0).toInt(), id);
            QCOMPARE(unknown, grouped && id == 202 ? QList<int>{202} : QList<int>{});
        }
    }

    // Whatever a host does first as its menu opens tells that it opens, at once (表示 goes by
    // the window as it was then); nothing else does.
    void openingIsSaidByTheRootOnly_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("opening");
        QTest::newRow("root brought up to date") << "AboutToShow" << 0 << true;
        QTest::newRow("an item brought up to date") << "AboutToShow" << int(ID_TRAY_SHOW) << false;
        QTest::newRow("group with the root") << "AboutToShowGroup" << 0 << true;
        QTest::newRow("group without the root") << "AboutToShowGroup" << int(ID_TRAY_LIST) << false;
        QTest::newRow("root opened") << "opened" << 0 << true;
        QTest::newRow("root opened, grouped") << "opened grouped" << 0 << true;
        QTest::newRow("root closed") << "closed" << 0 << false;
        QTest::newRow("an item opened") << "opened" << int(ID_TRAY_EXIT) << false;
        QTest::newRow("a click") << "clicked" << int(ID_TRAY_SHOW) << false;
    }
    void openingIsSaidByTheRootOnly() {
        QFETCH(QString, call);
        QFETCH(int, id);
        QFETCH(bool, opening);
        DBusMenu menu;
        QSignalSpy opened(&menu, &DBusMenu::opening);
        QList<int> errors;
        if (call == QLatin1String("AboutToShow"))
            menu.AboutToShow(id);
        else if (call == QLatin1String("AboutToShowGroup"))
            menu.AboutToShowGroup({id}, errors);
        else if (call == QLatin1String("opened grouped"))
            menu.EventGroup({{id, QStringLiteral("opened"), QDBusVariant(0), 0}});
        else
            menu.Event(id, call, QDBusVariant(0), 0);
        QCOMPARE(opened.count(), opening ? 1 : 0);
    }

    void aboutToShowNeedsNoUpdate() {
        DBusMenu menu;
        QVERIFY(!menu.AboutToShow(0));
        QList<int> errors;
        QCOMPARE(menu.AboutToShowGroup({0, ID_TRAY_LIST, 300}, errors), QList<int>{});
        QCOMPARE(errors, QList<int>{300});
    }
};

} // namespace murvel

QTEST_GUILESS_MAIN(murvel::DBusMenuTest)
#include "DBusMenuTest.moc"
