// A task's text is only text: whatever it looks like, every place that shows it (the strip, the
// list, the tips, the message boxes, the tray's tip) shows the characters the user wrote, and
// none of them reads markup from it or fetches what it names.
#include "WindowFixture.h"

#include "controller/ControlIds.h"
#include "platform/TipText.h"
#include "tray/StatusNotifierItem.h"
#include "window/Notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace murvel {

namespace {

// What a label shows of its text: Qt reads markup in it unless told it is plain.
QString Drawn(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

QString Drawn(const QLabel& label) {
    return Drawn(label.text(), label.textFormat());
}

// Tool tips are shown in automatic format.
QString DrawnTip(const QString& tip) {
    return Drawn(tip, Qt::AutoText);
}

// The tool tip now on the screen, as drawn; empty when none is shown.
QString ShownTip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String("qtooltip_label"))
            return Drawn(*static_cast<QLabel*>(widget));
    }
    return {};
}

// Records what each modal message box shows as drawn, then closes it the way Escape would.
class BoxReader final : public QObject {
public:
    BoxReader() { Arm(); }
    const QStringList& Drawn() const { return Drawn_; }

private:
    void Arm() {
        QTimer::singleShot(10, this, [this] { Read(); });
    }
    void Read() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Drawn_ << murvel::Drawn(box->text(), box->textFormat());
            if (QAbstractButton* button = box->escapeButton())
                button->click();
            else
                box->reject();
        }
        Arm();
    }
    QStringList Drawn_;
};

const char* const HOSTILE[] = {
    "<img src=/dev/zero>",
    "<b>x</b>",
    "&amp;",
    "<a href=file:///etc/passwd>click here for more</a>",
    "_x",
    "&x",
    "<s>struck</s> &lt; <br> plain",
};

} // namespace

class QueueWindowPlainTextTest final : public QObject {
    Q_OBJECT
private slots:
    void hostileTextsAreShownAsText_data() {
        QTest::addColumn<QByteArray>("task");
        for (const char* text : HOSTILE)
            QTest::newRow(text) << QByteArray(text);
    }

    void hostileTextsAreShownAsText() {
        QFETCH(QByteArray, task);
        const QString text = QString::fromUtf8(task);
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), task + "\r\n" + task + "\r\n");
        QueueWindow& window = f.Start();

        // The strip: cut to 24 bytes, drawn as text.
        auto* now = f.Get<QLabel>(IDC_NOW_TEXT);
        QCOMPARE(now->textFormat(), Qt::PlainText);
        const QString shown = task.size() > 24 ? QString::fromUtf8(task.left(24)) + "..." : text;
        QCOMPARE(Drawn(*now), shown);

        // The list: item texts are never markup.
        auto* list = f.Get<QComboBox>(IDC_NEXT_LIST);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->itemText(0), text);

        // The current task's tip over the strip: whole.
        const QPoint at = now->geometry().center();
        QHelpEvent help(QEvent::ToolTip, at, window.mapToGlobal(at));
        QApplication::sendEvent(&window, &help);
        QTRY_COMPARE(ShownTip(), text);
        QToolTip::hideText();

        // The tray's tip: the text as it stands, for each tray to show as text.
        QCOMPARE(window.TrayTip(), text + "\nタスク 2 件");

        // The question at exit quotes the task that could not be saved.
        QFile::remove(f.Path(QStringLiteral("data.txt")));
        QVERIFY(QDir().mkdir(f.Path(QStringLiteral("data.txt"))));
        f.Get<QLineEdit>(IDC_NEW_TASK)->setText(text);
        {
            BoxReader reader;
            f.Get<QPushButton>(IDC_ADD)->click();
            // The failure sign's tip names the file and the unsaved task.
            QVERIFY(window.FailureShown());
            QVERIFY2(DrawnTip(window.toolTip()).contains(QStringLiteral("data.txt")),
                     qPrintable(window.toolTip()));
            QTest::keyClick(&window, Qt::Key_Escape);
            QTRY_COMPARE(reader.Drawn().size(), 1);
            QVERIFY2(reader.Drawn().front().contains(QStringLiteral("\n追加: ") + text),
                     qPrintable(reader.Drawn().front()));
        }
        QVERIFY(window.isVisible());
    }

    // The failure sign's tip is drawn line for line as the reasons stand.
    void failureTipIsDrawnAsItsLines() {
        const QString lines = QStringLiteral("<b>one</b> &amp;\nsecond  line");
        QCOMPARE(DrawnTip(PlainTip(lines)), lines);
        QCOMPARE(PlainTip(QString()), QString());
    }

    // Every notice of the window (quoting a task or a file's name) is drawn as text.
    void noticesAreDrawnAsText_data() {
        QTest::addColumn<QByteArray>("text");
        for (const char* text : HOSTILE)
            QTest::newRow(text) << QByteArray(text);
    }
    void noticesAreDrawnAsText() {
        QFETCH(QByteArray, text);
        BoxReader reader;
        ShowNotice(nullptr, QString::fromUtf8(text), QMessageBox::Warning);
        QCOMPARE(reader.Drawn(), QStringList{QString::fromUtf8(text)});
    }

    // Hosts may read markup in the text of the item's tip: escaped there, a title of plain text.
    void trayItemTipIsEscapedForHosts_data() {
        QTest::addColumn<QByteArray>("text");
        for (const char* text : HOSTILE)
            QTest::newRow(text) << QByteArray(text);
    }
    void trayItemTipIsEscapedForHosts() {
        QFETCH(QByteArray, text);
        const QString tip = QString::fromUtf8(text) + "\nタスク 2 件";
        StatusNotifierItem item{QIcon()};
        QCOMPARE(item.ToolTip().Text, QString());
        item.SetToolTip(tip);
        const DBusToolTip sent = item.ToolTip();
        QTextDocument host;
        host.setHtml(sent.Text);
        QCOMPARE(host.toPlainText(), tip);
        QVERIFY(!sent.Text.contains(QLatin1Char('<')) ||
                sent.Text.count(QLatin1Char('<')) == sent.Text.count(QStringLiteral("<br/>")));
        QCOMPARE(sent.Title, item.Id());
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowPlainTextTest)
#include "QueueWindowPlainTextTest.moc"
