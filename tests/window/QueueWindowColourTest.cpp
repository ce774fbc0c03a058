#include "MessageCatcher.h"
#include "TypeText.h"
#include "WindowFixture.h"
#include "controller/ControlIds.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace murvel {

using test::MessageCatcher;
using test::WindowFixture;

namespace {

const QByteArray START = "[SYSTEM]\r\nTransparent=200\r\nColor_R=10\r\nColor_G=20\r\nColor_B=30\r\n"
                         "Left=100\r\nTop=50\r\nSquare=0\r\n";
const QString NOT_AN_INTEGER = QStringLiteral("整数を入力してください。");
const QString OUT_OF_RANGE = QStringLiteral("0 から 255 までの整数を入力してください。");

std::int32_t Field(const Settings& settings, int id) {
    switch (id) {
    case IDC_COLOR_R:
        return settings.Color_R;
    case IDC_COLOR_G:
        return settings.Color_G;
    case IDC_COLOR_B:
        return settings.Color_B;
    default:
        return settings.Transparent;
    }
}

/** Opens the settings panel with the arrows, as the user does. */
void OpenSettings(const WindowFixture& f) {
    f.ClickThroughWindow(f.Get(IDC_OPEN_ENTRY));
    f.ClickThroughWindow(f.Get(IDC_OPEN_SETTINGS));
}

void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    if (text.contains(QLatin1Char('\t'))) {
        // The Tab key moves the focus: a tab gets into a box only by a paste.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else {
        test::TypeText(box, text);
    }
}

void Apply(const WindowFixture& f) {
    QTest::mouseClick(f.Get<QPushButton>(IDC_APPLY), Qt::LeftButton);
}

} // namespace

class QueueWindowColourTest final : public QObject {
    Q_OBJECT
private slots:
    void exchange_data();
    void exchange();
    void firstRefusalStopsTheExchange_data();
    void firstRefusalStopsTheExchange();
    void heldValuesReachTheFileWithTheNextWrite();
    void controlsTakeTheColour();
    void applyRaisesTheOpacityForTheWindowOnly();
    void applyWithUnchangedValuesStillWrites();
    void applyKeepsTheNewTaskText();
};

void QueueWindowColourTest::exchange_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("held");        // the field after Apply

    const int r = IDC_COLOR_R, g = IDC_COLOR_G, b = IDC_COLOR_B, alpha = IDC_ALPHA;
    QTest::newRow("R blanks around") << r << " 7 " << QString() << 7;
    QTest::newRow("R leading zeros") << r << "007" << QString() << 7;
    QTest::newRow("R plus sign") << r << "+12" << QString() << 12;
    QTest::newRow("R tab before") << r << "\t12" << QString() << 12;
    QTest::newRow("R 0") << r << "0" << QString() << 0;
    QTest::newRow("R 255") << r << "255" << QString() << 255;
    QTest::newRow("R -1 out of range") << r << "-1" << OUT_OF_RANGE << -1;
    QTest::newRow("R 256 out of range") << r << "256" << OUT_OF_RANGE << 256;
    QTest::newRow("R 999 out of range") << r << "999" << OUT_OF_RANGE << 999;
    QTest::newRow("R empty") << r << "" << NOT_AN_INTEGER << 10;
    QTest::newRow("R letters") << r << "abc" << NOT_AN_INTEGER << 10;
    QTest::newRow("R fraction") << r << "1.5" << NOT_AN_INTEGER << 10;
    QTest::newRow("R two numbers") << r << "1 2" << NOT_AN_INTEGER << 10;
    QTest::newRow("R beyond 32 bits") << r << "2147483648" << NOT_AN_INTEGER << 10;
    QTest::newRow("B -1") << b << "-1" << QString() << -1;
    QTest::newRow("B 999") << b << "999" << QString() << 999;
    QTest::newRow("B beyond 32 bits") << b << "2147483648" << NOT_AN_INTEGER << 30;
    QTest::newRow("B letters") << b << "x" << NOT_AN_INTEGER << 30;
    QTest::newRow("G 300 out of range") << g << "300" << OUT_OF_RANGE << 300;
    QTest::newRow("G fraction") << g << "2.0" << NOT_AN_INTEGER << 20;
    QTest::newRow("opacity 256 out of range") << alpha << "256" << OUT_OF_RANGE << 256;
    QTest::newRow("opacity letters") << alpha << "abc" << NOT_AN_INTEGER << 200;
    QTest::newRow("opacity 0") << alpha << "0" << QString() << 0;
}

void QueueWindowColourTest::exchange() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, held);

    WindowFixture f;
    f.Write("pamo.ini", START);
    MessageCatcher messages;
    QueueWindow& window = f.Start();
    OpenSettings(f);
    auto* edit = f.Get<QLineEdit>(box);
    Retype(edit, typed);
    f.Platform().Clear();
    Apply(f);

    QCOMPARE(Field(window.CurrentSettings(), box), held);
    QCOMPARE(edit->text(), typed); // never rewritten from the parsed value
    if (message.isEmpty()) {
        QVERIFY(messages.Messages().isEmpty());
        QCOMPARE(f.IniValue(box == IDC_ALPHA     ? "Transparent"
                            : box == IDC_COLOR_R ? "Color_R"
                            : box == IDC_COLOR_G ? "Color_G"
                                                 : "Color_B"),
                 QString::number(held));
        QCOMPARE(f.Platform().Opacities.size(), std::size_t{1});
        return;
    }
    QCOMPARE(messages.Messages().size(), 1);
    const test::CaughtMessage& shown = messages.Messages().front();
    QCOMPARE(shown.Text, message);
    QCOMPARE(shown.Title, QCoreApplication::applicationName());
    QCOMPARE(shown.Icon, QMessageBox::Warning);
    QCOMPARE(shown.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(window.focusWidget(), edit);
    QCOMPARE(edit->selectedText(), typed);
    // Nothing applied, nothing written.
    QCOMPARE(f.Read("pamo.ini"), START);
    QVERIFY(f.Platform().Opacities.empty());
    QCOMPARE(window.BackgroundColour(), QColor(10, 20, 30));
}

void QueueWindowColourTest::firstRefusalStopsTheExchange_data() {
    QTest::addColumn<QStringList>("typed"); // R, opacity, B, G: the exchange order
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<int>>("held"); // R, opacity, B, G after Apply

    QTest::newRow("bad opacity after a good red")
        << QStringList{"255", "abc", "40", "50"} << int(IDC_ALPHA) << NOT_AN_INTEGER
        << QList<int>{255, 200, 30, 20};
    QTest::newRow("red out of range before bad green")
        << QStringList{"300", "100", "40", "zz"} << int(IDC_COLOR_R) << OUT_OF_RANGE
        << QList<int>{300, 200, 30, 20};
    QTest::newRow("green out of range after the others")
        << QStringList{"1", "2", "-3", "256"} << int(IDC_COLOR_G) << OUT_OF_RANGE
        << QList<int>{1, 2, -3, 256};
}

void QueueWindowColourTest::firstRefusalStopsTheExchange() {
    QFETCH(QStringList, typed);
    QFETCH(int, failing);
    QFETCH(QString, message);
    QFETCH(QList<int>, held);

    WindowFixture f;
    f.Write("pamo.ini", START);
    MessageCatcher messages;
    QueueWindow& window = f.Start();
    OpenSettings(f);
    const int order[] = {IDC_COLOR_R, IDC_ALPHA, IDC_COLOR_B, IDC_COLOR_G};
    for (int i = 0; i < 4; ++i)
        Retype(f.Get<QLineEdit>(order[i]), typed[i]);
    Apply(f);

    QCOMPARE(messages.Messages().size(), 1);
    QCOMPARE(messages.Messages().front().Text, message);
    QCOMPARE(window.focusWidget(), f.Get(failing));
    QCOMPARE(f.Get<QLineEdit>(failing)->selectedText(), f.Get<QLineEdit>(failing)->text());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(Field(window.CurrentSettings(), order[i]), held[i]);
    QCOMPARE(f.Read("pamo.ini"), START);
}

void QueueWindowColourTest::heldValuesReachTheFileWithTheNextWrite() {
    WindowFixture f;
    f.Write("pamo.ini", START);
    MessageCatcher messages;
    QueueWindow& window = f.Start();
    OpenSettings(f);
    Retype(f.Get<QLineEdit>(IDC_COLOR_R), "300");
    Retype(f.Get<QLineEdit>(IDC_COLOR_G), "zz");
    Apply(f);
    QCOMPARE(messages.Messages().size(), 1);
    QCOMPARE(window.BackgroundColour(), QColor(10, 20, 30));

    // The fold writes the settings: the refused red goes with them.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(12, 14));
    QVERIFY(window.IsFolded());
    QCOMPARE(f.IniValue("Color_R"), QStringLiteral("300"));
    QCOMPARE(f.IniValue("Color_G"), QStringLiteral("20"));
    QCOMPARE(f.IniValue("Square"), QStringLiteral("1"));
}

void QueueWindowColourTest::controlsTakeTheColour() {
    WindowFixture f;
    f.Write("pamo.ini", "[SYSTEM]\r\nColor_R=300\r\nColor_G=128\r\nColor_B=-1\r\n");
    f.Write("data.txt", "a\r\nb\r\n");
    MessageCatcher messages;
    QueueWindow& window = f.Start();

    const auto check = [&](const QColor& background) {
        QCOMPARE(window.BackgroundColour(), background);
        QVERIFY(window.autoFillBackground());
        QCOMPARE(window.palette().color(QPalette::Window), background);
        for (QLabel* label : window.findChildren<QLabel*>()) {
            QCOMPARE(label->palette().color(QPalette::Window), background);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        }
        QCOMPARE(window.findChild<QGroupBox*>()->palette().color(QPalette::WindowText),
                 QColor(Qt::black));
        for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
            QCOMPARE(edit->palette().color(QPalette::Base), background);
            QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        }
        auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
        QCOMPARE(list->palette().color(QPalette::Base), background);
        QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
        for (QPushButton* button : window.findChildren<QPushButton*>())
            QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
    };
    check(QColor(44, 128, 255));

    OpenSettings(f);
    Retype(f.Get<QLineEdit>(IDC_COLOR_R), "0");
    Retype(f.Get<QLineEdit>(IDC_COLOR_B), "300");
    Apply(f);
    QVERIFY(messages.Messages().isEmpty());
    check(QColor(0, 128, 44));
    QCOMPARE(f.IniValue("Color_B"), QStringLiteral("300"));

    Retype(f.Get<QLineEdit>(IDC_COLOR_B), "-1");
    Apply(f);
    check(QColor(0, 128, 255));
    QCOMPARE(f.IniValue("Color_B"), QStringLiteral("-1"));
}

void QueueWindowColourTest::applyRaisesTheOpacityForTheWindowOnly() {
    WindowFixture f;
    f.Write("pamo.ini", "[SYSTEM]\r\nTransparent=20\r\n");
    QueueWindow& window = f.Start();
    QCOMPARE(f.Platform().Opacities.size(), std::size_t{1});
    QCOMPARE(f.Platform().Opacities.back().Alpha, 50);

    OpenSettings(f);
    Apply(f);
    QCOMPARE(f.Platform().Opacities.size(), std::size_t{2});
    QCOMPARE(f.Platform().Opacities.back().Window, &window);
    QCOMPARE(f.Platform().Opacities.back().Alpha, 50);
    QCOMPARE(f.Get<QLineEdit>(IDC_ALPHA)->text(), QStringLiteral("20"));
    QCOMPARE(window.CurrentSettings().Transparent, 20);
    QCOMPARE(f.IniValue("Transparent"), QStringLiteral("20"));

    Retype(f.Get<QLineEdit>(IDC_ALPHA), "49");
    Apply(f);
    QCOMPARE(f.Platform().Opacities.back().Alpha, 50);
    Retype(f.Get<QLineEdit>(IDC_ALPHA), "51");
    Apply(f);
    QCOMPARE(f.Platform().Opacities.back().Alpha, 51);
    QCOMPARE(f.IniValue("Transparent"), QStringLiteral("51"));
}

void QueueWindowColourTest::applyWithUnchangedValuesStillWrites() {
    WindowFixture f;
    f.Write("pamo.ini", "[SYSTEM]\r\nColor_R=1\r\n");
    f.Start();
    OpenSettings(f);
    QVERIFY(QFile::remove(f.Path("pamo.ini")));
    Apply(f);
    QCOMPARE(f.IniValue("Color_R"), QStringLiteral("1"));
    QCOMPARE(f.IniValue("Color_G"), QStringLiteral("255"));
    QCOMPARE(f.IniValue("Left"), QStringLiteral("0"));
}

void QueueWindowColourTest::applyKeepsTheNewTaskText() {
    WindowFixture f;
    f.Start();
    OpenSettings(f);
    test::TypeText(f.Get(IDC_NEW_TASK), QStringLiteral("not yet"));
    Apply(f);
    QCOMPARE(f.Get<QLineEdit>(IDC_NEW_TASK)->text(), QStringLiteral("not yet"));
    QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("0"));
    QVERIFY(!f.Exists("data.txt"));
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowColourTest)
#include "QueueWindowColourTest.moc"
