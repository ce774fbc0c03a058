// The window as a screen reader and the keyboard alone meet it, in both languages.
#include "controller/ControlIds.h"
#include "controller/QueueTemplate.h"
#include "text/UiTexts.h"
#include "window/ArrowLabel.h"

#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace murvel {

using test::WindowFixture;

namespace {

constexpr int ALL_IDS[] = {IDC_NOW_TEXT,    IDC_ADD,           IDC_NEW_TASK,       IDC_DEL,
                           IDC_SKIP,        IDC_COUNT,         IDC_NEXT_LIST,      IDC_OPEN_ENTRY,
                           IDC_CLOSE_ENTRY, IDC_OPEN_SETTINGS, IDC_CLOSE_SETTINGS, IDC_COLOR_R,
                           IDC_COLOR_G,     IDC_COLOR_B,       IDC_ALPHA,          IDC_APPLY,
                           IDC_NOW_LABEL};

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text the window shows or tells: captions, tooltips and what a screen reader reads.
QStringList TextsOf(QWidget& window) {
    QStringList texts{window.windowTitle(), Accessible(&window)->text(QAccessible::Name)};
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(child))
            texts << group->title();
        texts << child->toolTip() << Accessible(child)->text(QAccessible::Name)
              << Accessible(child)->text(QAccessible::Description);
    }
    return texts;
}

// The texts of the menu a key opens: read and closed as soon as its loop runs.
QStringList MenuOpenedBy(QObject& context, QWidget* target, const QKeySequence& keys) {
    QStringList texts;
    QTimer::singleShot(0, &context, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* action : menu->actions())
            texts << action->text();
        menu->close();
    });
    QTest::keySequence(target, keys);
    return texts;
}

} // namespace

class QueueWindowAccessTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ChooseLanguage(Language::Japanese); }
    void everyControlIsNamedInTheLanguage_data();
    void everyControlIsNamedInTheLanguage();
    void japaneseCaptionsAreTheTemplates();
    void arrowsAreButtonsTheKeyboardPresses_data();
    void arrowsAreButtonsTheKeyboardPresses();
    void controlsOutsideTheModeAreHidden_data();
    void controlsOutsideTheModeAreHidden();
    void menuKeysOpenMurvelsMenuWhereverTheFocusIs_data();
    void menuKeysOpenMurvelsMenuWhereverTheFocusIs();
    void settingsKeyOpensAndClosesThePanel();
    void altLettersAreShown();
};

void QueueWindowAccessTest::everyControlIsNamedInTheLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
}

void QueueWindowAccessTest::everyControlIsNamedInTheLanguage() {
    QFETCH(bool, english);
    ChooseLanguage(english ? Language::English : Language::Japanese);
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    QueueWindow& window = f.Start();
    QCOMPARE(Accessible(&window)->text(QAccessible::Name), QStringLiteral("Murvel"));
    for (int id : ALL_IDS) {
        QAccessibleInterface* control = Accessible(f.Get(id));
        QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(f.Get(id)->objectName()));
    }
    // The current task and the count are read after their names.
    QCOMPARE(Accessible(f.Get(IDC_NOW_TEXT))->text(QAccessible::Name),
             QString::fromUtf8(NAME_NOW.data()));
    QCOMPARE(Accessible(f.Get(IDC_NEW_TASK))->text(QAccessible::Name),
             QString::fromUtf8(NAME_NEW_TASK.data()));
    for (const QString& text : TextsOf(window)) {
        if (english)
            QVERIFY2(!HasJapanese(text), qPrintable(text));
    }
    // The menu too.
    window.Control(IDC_DEL)->setFocus();
    const QStringList menu =
        MenuOpenedBy(*this, window.Control(IDC_DEL), QKeySequence(Qt::Key_Menu));
    QCOMPARE(menu.size(), 5);
    for (const QString& text : menu)
        QCOMPARE(HasJapanese(text), !english);
}

void QueueWindowAccessTest::japaneseCaptionsAreTheTemplates() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    QStringList captions, expected;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* label = qobject_cast<QLabel*>(child);
            label && window.ControlId(child) == IDC_STATIC)
            captions << label->text();
        if (auto* group = qobject_cast<QGroupBox*>(child))
            captions << group->title();
    }
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        if (row.Id == IDC_STATIC)
            expected << QString::fromUtf8(row.Text);
    }
    captions.sort();
    expected.sort();
    QCOMPARE(captions, expected);
    QCOMPARE(f.Get<QPushButton>(IDC_APPLY)->text(), QStringLiteral("適用"));
}

void QueueWindowAccessTest::arrowsAreButtonsTheKeyboardPresses_data() {
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("key");
    QTest::addColumn<QSize>("size");
    QTest::newRow("open entry by Space")
        << QList<int>{} << int(IDC_OPEN_ENTRY) << int(Qt::Key_Space) << QSize(420, 115);
    QTest::newRow("open settings by Enter") << QList<int>{IDC_OPEN_ENTRY} << int(IDC_OPEN_SETTINGS)
                                            << int(Qt::Key_Return) << QSize(420, 150);
    QTest::newRow("close entry by Space") << QList<int>{IDC_OPEN_ENTRY} << int(IDC_CLOSE_ENTRY)
                                          << int(Qt::Key_Space) << QSize(420, 72);
    QTest::newRow("close settings by Enter")
        << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS} << int(IDC_CLOSE_SETTINGS)
        << int(Qt::Key_Return) << QSize(420, 72);
}

void QueueWindowAccessTest::arrowsAreButtonsTheKeyboardPresses() {
    QFETCH(QList<int>, before);
    QFETCH(int, arrow);
    QFETCH(int, key);
    QFETCH(QSize, size);
    WindowFixture f;
    QueueWindow& window = f.Start();
    for (int id : before)
        f.Get<ArrowLabel>(id)->click();
    QCOMPARE(Accessible(f.Get(arrow))->role(), QAccessible::Button);
    QWidget* button = f.Get(arrow);
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QTest::keyClick(button, static_cast<Qt::Key>(key));
    QTRY_COMPARE(window.size(), size);
}

void QueueWindowAccessTest::controlsOutsideTheModeAreHidden_data() {
    QTest::addColumn<QList<int>>("arrows");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("compact") << QList<int>{}
                             << QList<int>{IDC_NEW_TASK, IDC_ADD, IDC_CLOSE_ENTRY, IDC_ALPHA,
                                           IDC_APPLY}
                             << QList<int>{IDC_NOW_TEXT, IDC_DEL, IDC_NEXT_LIST, IDC_OPEN_ENTRY};
    QTest::newRow("entry") << QList<int>{IDC_OPEN_ENTRY}
                           << QList<int>{IDC_OPEN_ENTRY, IDC_COLOR_R, IDC_APPLY, IDC_CLOSE_SETTINGS}
                           << QList<int>{IDC_NEW_TASK, IDC_ADD, IDC_CLOSE_ENTRY, IDC_OPEN_SETTINGS};
    QTest::newRow("settings") << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS}
                              << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS}
                              << QList<int>{IDC_NEW_TASK, IDC_ALPHA, IDC_APPLY, IDC_CLOSE_SETTINGS};
    QTest::newRow("closed again") << QList<int>{IDC_OPEN_ENTRY, IDC_OPEN_SETTINGS,
                                                IDC_CLOSE_SETTINGS}
                                  << QList<int>{IDC_NEW_TASK, IDC_COLOR_G, IDC_CLOSE_SETTINGS}
                                  << QList<int>{IDC_OPEN_ENTRY, IDC_SKIP};
}

void QueueWindowAccessTest::controlsOutsideTheModeAreHidden() {
    QFETCH(QList<int>, arrows);
    QFETCH(QList<int>, hidden);
    QFETCH(QList<int>, shown);
    WindowFixture f;
    f.Start();
    for (int id : arrows)
        f.Get<ArrowLabel>(id)->click();
    for (int id : hidden)
        QVERIFY2(Accessible(f.Get(id))->state().invisible, qPrintable(f.Get(id)->objectName()));
    for (int id : shown)
        QVERIFY2(!Accessible(f.Get(id))->state().invisible, qPrintable(f.Get(id)->objectName()));
}

void QueueWindowAccessTest::menuKeysOpenMurvelsMenuWhereverTheFocusIs_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<QKeySequence>("keys");
    const QKeySequence menu(Qt::Key_Menu), shiftF10(Qt::SHIFT | Qt::Key_F10);
    for (const auto& [name, id] :
         {std::pair{"new-task box", int(IDC_NEW_TASK)}, std::pair{"settings box", int(IDC_COLOR_R)},
          std::pair{"list", int(IDC_NEXT_LIST)}, std::pair{"button", int(IDC_DEL)},
          std::pair{"arrow", int(IDC_OPEN_ENTRY)}, std::pair{"window", int(IDC_STATIC)}}) {
        QTest::addRow("Menu in the %s", name) << id << menu;
        QTest::addRow("Shift+F10 in the %s", name) << id << shiftF10;
    }
}

void QueueWindowAccessTest::menuKeysOpenMurvelsMenuWhereverTheFocusIs() {
    QFETCH(int, focus);
    QFETCH(QKeySequence, keys);
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\n");
    QueueWindow& window = f.Start();
    f.Get<ArrowLabel>(IDC_OPEN_ENTRY)->click();
    f.Get<ArrowLabel>(IDC_OPEN_SETTINGS)->click();
    QWidget* target = focus == IDC_STATIC ? &window : f.Get(focus);
    if (focus == IDC_OPEN_ENTRY) { // shown only in compact
        f.Get<ArrowLabel>(IDC_CLOSE_SETTINGS)->click();
    }
    if (auto* box = qobject_cast<QLineEdit*>(target))
        box->setText(QStringLiteral("12"));
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    const QStringList texts = MenuOpenedBy(*this, target, keys);
    QCOMPARE(texts, (QStringList{"表示", "一覧", "ログ", "ヘルプ", "終了"}));
    // The same where the system turns the key into a context-menu request for the control.
    QStringList requested;
    QTimer::singleShot(0, this, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                requested << action->text();
            menu->close();
        }
    });
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2),
                              target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &request);
    QCOMPARE(requested, texts);
    // Nothing else happened to the box.
    if (auto* box = qobject_cast<QLineEdit*>(target))
        QCOMPARE(box->text(), QStringLiteral("12"));
}

void QueueWindowAccessTest::settingsKeyOpensAndClosesThePanel() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    window.Control(IDC_DEL)->setFocus();
    QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(window.size(), QSize(420, 150));
    // From inside a box too: the chord types nothing.
    auto* alpha = f.Get<QLineEdit>(IDC_ALPHA);
    alpha->setFocus();
    const QString before = alpha->text();
    QTest::keyClick(alpha, Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(window.size(), QSize(420, 72));
    QCOMPARE(alpha->text(), before);
}

void QueueWindowAccessTest::altLettersAreShown() {
    WindowFixture f;
    f.Write("data.txt", "a\r\nb\r\nc\r\n");
    QueueWindow& window = f.Start();
    // Underlined in a caption where the letter is in it; else told in the tooltip.
    QCOMPARE(f.Get<QPushButton>(IDC_DEL)->text(), QStringLiteral("&Del"));
    QCOMPARE(f.Get<QPushButton>(IDC_SKIP)->text(), QStringLiteral("&Skip"));
    QCOMPARE(f.Get<QPushButton>(IDC_ADD)->text(), QStringLiteral("&Add"));
    QVERIFY(f.Get(IDC_NEXT_LIST)->toolTip().endsWith(QStringLiteral("(Alt+N)")));
    QVERIFY(f.Get(IDC_OPEN_ENTRY)->toolTip().endsWith(QStringLiteral("(Alt+E)")));
    QVERIFY(f.Get(IDC_CLOSE_SETTINGS)->toolTip().endsWith(QStringLiteral("(Alt+T)")));
    // The underline makes no second shortcut, which would leave Alt+D ambiguous and dead.
    QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(f.Read("data.txt"), QByteArray("b\r\nc\r\n"));
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowAccessTest)
#include "QueueWindowAccessTest.moc"
