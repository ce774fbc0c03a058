#include "MessageCatcher.h"
#include "TypeText.h"
#include "WindowFixture.h"
#include "controller/ControlIds.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace murvel {

using test::MessageCatcher;
using test::WindowFixture;

namespace {

QStringList ListItems(const WindowFixture& f) {
    const auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

QString NowText(const WindowFixture& f) {
    return f.Get<QLabel>(IDC_NOW_TEXT)->text();
}
QString CountText(const WindowFixture& f) {
    return f.Get<QLabel>(IDC_COUNT)->text();
}

void Press(const WindowFixture& f, int id) {
    QTest::mouseClick(f.Get<QPushButton>(id), Qt::LeftButton);
}

/** n tasks "task 1" ... "task n", one a line with LF only, so a rewrite shows as CR LF. */
QByteArray NumberedTasks(int n, const char* end) {
    QByteArray bytes;
    for (int i = 1; i <= n; ++i)
        bytes += "task " + QByteArray::number(i) + end;
    return bytes;
}

/** One line of the completion log for text, time stamp of any date and time. */
QRegularExpression LogLine(const QString& text) {
    return QRegularExpression(
        QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} \\*\\*\\* ") +
        QRegularExpression::escape(text) + QStringLiteral("\r\n$"));
}

} // namespace

class QueueWindowCommandsTest final : public QObject {
    Q_OBJECT
private slots:
    void add_data();
    void add();
    void addToAFullQueueKeepsTheEntry();
    void entryBoxHolds512Bytes();
    void pasteKeepsWholeCharactersUpTo512Bytes();
    void addTakes511BytesOfWholeCharacters();
    void del_data();
    void del();
    void delOnAnEmptyQueueTouchesNoFile_data();
    void delOnAnEmptyQueueTouchesNoFile();
    void skipWritesNothing();
    void choosingFromTheListWritesOnlyTheSettings();
    void choosingADuplicateTakesTheHighestSlot();
    void choosingTheItemTheClosedListShows();
    void outsideEditShows();
    void addRightAfterAnOutsideEditKeepsTheEdit();
    void delAfterAnOutsideEditRemovedTheShownTaskFinishesNothing();
    void delAfterAnOutsideEditKeepingTheShownTaskFinishesIt();
};

void QueueWindowCommandsTest::add_data() {
    QTest::addColumn<QByteArray>("tasks"); // null: no task list file
    QTest::addColumn<int>("skips");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("list");

    QTest::newRow("to an empty queue")
        << QByteArray() << 0 << "first" << QByteArray("first\r\n") << "first" << QStringList{};
    QTest::newRow("empty box still rewrites the list")
        << QByteArray("b\n\na\n") << 0 << "" << QByteArray("b\r\na\r\n") << "b" << QStringList{"a"};
    QTest::newRow("spaces only are a task")
        << QByteArray("a\r\n") << 0 << "  " << QByteArray("a\r\n  \r\n") << "a"
        << QStringList{"  "};
    QTest::newRow("Japanese text")
        << QByteArray("a\r\n") << 0 << "牛乳を買う" << QByteArray("a\r\n牛乳を買う\r\n") << "a"
        << QStringList{"牛乳を買う"};
    // Slots 0-4 used, slot 3 current: the new task takes slot 5, after slot 4 in ring order.
    QTest::newRow("lowest free slot, in ring order")
        << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n") << 3 << "new"
        << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\nnew\r\n") << "d"
        << QStringList{"e", "new", "a", "b", "c"};
    QTest::newRow("into a gap") << QByteArray("a\r\n\r\nc\r\n") << 0 << "new"
                                << QByteArray("a\r\nnew\r\nc\r\n") << "a"
                                << QStringList{"new", "c"};
}

void QueueWindowCommandsTest::add() {
    QFETCH(QByteArray, tasks);
    QFETCH(int, skips);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, now);
    QFETCH(QStringList, list);

    WindowFixture f;
    if (!tasks.isNull())
        f.Write("data.txt", tasks);
    MessageCatcher messages;
    f.Start();
    for (int i = 0; i < skips; ++i)
        Press(f, IDC_SKIP);
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    test::TypeText(box, typed);
    Press(f, IDC_ADD);

    QCOMPARE(f.Read("data.txt"), written);
    QVERIFY(f.Exists("data.txt"));
    QCOMPARE(NowText(f), now);
    QCOMPARE(ListItems(f), list);
    QCOMPARE(f.Get<QComboBox>(IDC_NEXT_LIST)->currentIndex(), list.isEmpty() ? -1 : 0);
    QCOMPARE(CountText(f), QString::number(list.size() + 1));
    QCOMPARE(box->text(), QString());
    QVERIFY(messages.Messages().isEmpty());
    QVERIFY(!f.Exists("pamo.ini"));
    QVERIFY(!f.Exists("log.txt"));
}

void QueueWindowCommandsTest::addToAFullQueueKeepsTheEntry() {
    WindowFixture f;
    f.Write("data.txt", NumberedTasks(128, "\n"));
    MessageCatcher messages;
    f.Start();
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    test::TypeText(box, QStringLiteral("one more"));
    Press(f, IDC_ADD);

    QCOMPARE(messages.Messages().size(), 1);
    const test::CaughtMessage& message = messages.Messages().front();
    QCOMPARE(message.Text, QStringLiteral("最大数登録されています。"));
    QCOMPARE(message.Title, QCoreApplication::applicationName());
    QCOMPARE(message.Icon, QMessageBox::NoIcon);
    QCOMPARE(message.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QCOMPARE(box->text(), QStringLiteral("one more"));
    QCOMPARE(CountText(f), QStringLiteral("128"));
    QCOMPARE(NowText(f), QStringLiteral("task 1"));
    QCOMPARE(f.Read("data.txt"), NumberedTasks(128, "\r\n"));
    QVERIFY(!f.Exists("pamo.ini"));
}

void QueueWindowCommandsTest::entryBoxHolds512Bytes() {
    WindowFixture f;
    f.Start();
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    const QString kana(170, QChar(0x3042));           // 510 bytes
    test::TypeText(box, kana + QStringLiteral("あ")); // 513 bytes: the last one is refused
    QCOMPARE(box->text(), kana);
    test::TypeText(box, QStringLiteral("xyz"));
    QCOMPARE(box->text(), kana + QStringLiteral("xy"));
    QCOMPARE(box->text().toUtf8().size(), 512);
}

void QueueWindowCommandsTest::pasteKeepsWholeCharactersUpTo512Bytes() {
    WindowFixture f;
    f.Start();
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    test::TypeText(box, QStringLiteral("a"));
    QGuiApplication::clipboard()->setText(QString(300, QChar(0x6F22))); // 900 bytes of 漢
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // 1 + 170 * 3 = 511 bytes: a 171st character would need 514.
    QCOMPARE(box->text(), QStringLiteral("a") + QString(170, QChar(0x6F22)));
}

void QueueWindowCommandsTest::addTakes511BytesOfWholeCharacters() {
    WindowFixture f;
    f.Start();
    auto* box = f.Get<QLineEdit>(IDC_NEW_TASK);
    const QString entry = QStringLiteral("ab") + QString(170, QChar(0x3042)); // 512 bytes
    test::TypeText(box, entry);
    QCOMPARE(box->text(), entry);
    Press(f, IDC_ADD);
    // 511 bytes would split the last character: 509 bytes are stored.
    const QByteArray stored = (QStringLiteral("ab") + QString(169, QChar(0x3042))).toUtf8();
    QCOMPARE(f.Read("data.txt"), stored + "\r\n");
    QCOMPARE(QByteArray(f.Window().Queue().SlotText(0).data(),
                        static_cast<qsizetype>(f.Window().Queue().SlotText(0).size())),
             stored);
    QCOMPARE(box->text(), QString());
}

void QueueWindowCommandsTest::del_data() {
    QTest::addColumn<QByteArray>("tasks");
    QTest::addColumn<int>("skips");
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("list");

    QTest::newRow("current task") << QByteArray("a\r\nb\r\nc\r\n") << 0 << "a"
                                  << QByteArray("b\r\nc\r\n") << "b" << QStringList{"c"};
    QTest::newRow("only task") << QByteArray("only\r\n") << 0 << "only" << QByteArray("") << ""
                               << QStringList{};
    QTest::newRow("highest slot wraps to the lowest")
        << QByteArray("a\r\nb\r\nc\r\n") << 2 << "c" << QByteArray("a\r\nb\r\n") << "a"
        << QStringList{"b"};
    QTest::newRow("later slots move up over a gap")
        << QByteArray("a\r\n\r\nc\r\nd\r\n") << 0 << "a" << QByteArray("c\r\nd\r\n") << "c"
        << QStringList{"d"};
    QTest::newRow("long text logged whole")
        << QByteArray("A task text longer than 24 bytes\r\nnext\r\n") << 0
        << "A task text longer than 24 bytes" << QByteArray("next\r\n") << "next" << QStringList{};
}

void QueueWindowCommandsTest::del() {
    QFETCH(QByteArray, tasks);
    QFETCH(int, skips);
    QFETCH(QString, finished);
    QFETCH(QByteArray, written);
    QFETCH(QString, now);
    QFETCH(QStringList, list);

    WindowFixture f;
    f.Write("data.txt", tasks);
    f.Write("log.txt", "earlier line\r\n");
    f.Start();
    for (int i = 0; i < skips; ++i)
        Press(f, IDC_SKIP);
    Press(f, IDC_DEL);

    const QByteArray log = f.Read("log.txt");
    QVERIFY2(log.startsWith("earlier line\r\n"), log.constData());
    const QString added = QString::fromUtf8(log.mid(14));
    QVERIFY2(LogLine(finished).match(added).hasMatch(), qPrintable(added));
    QCOMPARE(f.Read("data.txt"), written);
    QCOMPARE(NowText(f), now);
    QCOMPARE(ListItems(f), list);
    QCOMPARE(CountText(f), QString::number(now.isEmpty() ? 0 : list.size() + 1));
    QVERIFY(!f.Exists("pamo.ini"));
}

void QueueWindowCommandsTest::delOnAnEmptyQueueTouchesNoFile_data() {
    QTest::addColumn<QByteArray>("tasks");
    QTest::newRow("no task list file") << QByteArray();
    QTest::newRow("blank lines only") << QByteArray("\r\n\n\r\n");
}

void QueueWindowCommandsTest::delOnAnEmptyQueueTouchesNoFile() {
    QFETCH(QByteArray, tasks);
    WindowFixture f;
    if (!tasks.isNull())
        f.Write("data.txt", tasks);
    f.Start();
    Press(f, IDC_DEL);
    QCOMPARE(f.Exists("data.txt"), !tasks.isNull());
    QCOMPARE(f.Read("data.txt"), tasks);
    QVERIFY(!f.Exists("log.txt"));
    QVERIFY(!f.Exists("pamo.ini"));
    QCOMPARE(CountText(f), QStringLiteral("0"));
}

void QueueWindowCommandsTest::skipWritesNothing() {
    WindowFixture f;
    const QByteArray tasks = "a\nb\r\nc";
    const QByteArray ini = "[SYSTEM]\r\nSquare=0\r\n";
    f.Write("data.txt", tasks);
    f.Write("pamo.ini", ini);
    f.Start();

    Press(f, IDC_SKIP);
    QCOMPARE(NowText(f), QStringLiteral("b"));
    QCOMPARE(ListItems(f), (QStringList{"c", "a"}));
    QCOMPARE(CountText(f), QStringLiteral("3"));
    Press(f, IDC_SKIP);
    Press(f, IDC_SKIP);
    QCOMPARE(NowText(f), QStringLiteral("a"));
    QCOMPARE(ListItems(f), (QStringList{"b", "c"}));

    QCOMPARE(f.Read("data.txt"), tasks);
    QCOMPARE(f.Read("pamo.ini"), ini);
    QVERIFY(!f.Exists("log.txt"));
}

void QueueWindowCommandsTest::choosingFromTheListWritesOnlyTheSettings() {
    WindowFixture f;
    const QByteArray tasks = "a\nb\nc\nd\n";
    f.Write("data.txt", tasks);
    f.Start();
    auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
    QCOMPARE(ListItems(f), (QStringList{"b", "c", "d"}));

    // The closed list shows "b"; one step down chooses "c".
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(NowText(f), QStringLiteral("c"));
    QCOMPARE(ListItems(f), (QStringList{"d", "a", "b"}));
    QCOMPARE(list->currentIndex(), 0);
    QCOMPARE(CountText(f), QStringLiteral("4"));
    QCOMPARE(f.IniValue("Square"), QStringLiteral("0"));
    QCOMPARE(f.IniValue("Color_R"), QStringLiteral("255"));
    QCOMPARE(f.Read("data.txt"), tasks);
    QVERIFY(!f.Exists("log.txt"));
}

void QueueWindowCommandsTest::choosingADuplicateTakesTheHighestSlot() {
    WindowFixture f;
    f.Write("data.txt", "y\r\nx\r\nx\r\n");
    QueueWindow& window = f.Start();
    auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down); // the second "x", slot 2
    QCOMPARE(window.Queue().Current(), 2);
    QCOMPARE(ListItems(f), (QStringList{"y", "x"}));

    // "x" again, from slot 1's item: slot 2 stays current, and the settings are still written.
    QVERIFY(QFile::remove(f.Path("pamo.ini")));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(window.Queue().Current(), 2);
    QCOMPARE(NowText(f), QStringLiteral("x"));
    QCOMPARE(ListItems(f), (QStringList{"y", "x"}));
    QVERIFY(f.Exists("pamo.ini"));
}

void QueueWindowCommandsTest::choosingTheItemTheClosedListShows() {
    // The closed list shows the next task; choosing that very item from the open list makes it
    // current like any other choice.
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\nc\r\n");
    f.Start();
    auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex first = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    QCOMPARE(NowText(f), QStringLiteral("b"));
    QCOMPARE(ListItems(f), (QStringList{"c", "a"}));
    QVERIFY(f.Exists("pamo.ini"));
}

void QueueWindowCommandsTest::outsideEditShows() {
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    f.Start();
    Press(f, IDC_SKIP);
    QCOMPARE(NowText(f), QStringLiteral("b"));

    // Another program puts a task in front: the window follows, still on "b".
    const QByteArray edited = "z\r\na\r\nb\r\n";
    f.Write("data.txt", edited);
    QTRY_COMPARE_WITH_TIMEOUT(CountText(f), QStringLiteral("3"), 5000);
    QCOMPARE(NowText(f), QStringLiteral("b"));
    QCOMPARE(ListItems(f), (QStringList{"z", "a"}));
    QCOMPARE(f.Read("data.txt"), edited);
    QVERIFY(!f.Exists("pamo.ini"));

    // Removing the shown task moves the window to the first task of the file.
    f.Write("data.txt", "x\r\ny\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(NowText(f), QStringLiteral("x"), 5000);
    QCOMPARE(ListItems(f), (QStringList{"y"}));
}

void QueueWindowCommandsTest::addRightAfterAnOutsideEditKeepsTheEdit() {
    WindowFixture f;
    f.Write("data.txt", "a\r\n");
    f.Start();
    test::TypeText(f.Get(IDC_NEW_TASK), QStringLiteral("mine"));
    // No event is handled between the outside write and the click.
    f.Write("data.txt", "a\r\nfrom outside\r\n");
    Press(f, IDC_ADD);
    QCOMPARE(f.Read("data.txt"), QByteArray("a\r\nfrom outside\r\nmine\r\n"));
    QCOMPARE(ListItems(f), (QStringList{"from outside", "mine"}));
}

void QueueWindowCommandsTest::delAfterAnOutsideEditRemovedTheShownTaskFinishesNothing() {
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    f.Start();
    QCOMPARE(NowText(f), QStringLiteral("a"));
    f.Write("data.txt", "b\r\nc\r\n");
    Press(f, IDC_DEL);
    QVERIFY(!f.Exists("log.txt"));
    QCOMPARE(f.Read("data.txt"), QByteArray("b\r\nc\r\n"));
    QCOMPARE(NowText(f), QStringLiteral("b"));
    QCOMPARE(CountText(f), QStringLiteral("2"));
}

void QueueWindowCommandsTest::delAfterAnOutsideEditKeepingTheShownTaskFinishesIt() {
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    f.Start();
    Press(f, IDC_SKIP);
    f.Write("data.txt", "new\r\na\r\nb\r\n");
    Press(f, IDC_DEL);
    QVERIFY(LogLine("b").match(QString::fromUtf8(f.Read("log.txt"))).hasMatch());
    QCOMPARE(f.Read("data.txt"), QByteArray("new\r\na\r\n"));
    QCOMPARE(NowText(f), QStringLiteral("new"));
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowCommandsTest)
#include "QueueWindowCommandsTest.moc"
