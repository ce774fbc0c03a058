// Failures are never hidden and never lose a task: the sign on the strip, its reasons, the
// retry of an unsaved list, the question at exit, and a working folder renamed while it runs.
#include "WindowFixture.h"

#include "controller/ControlIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace murvel {

namespace {

void AddThroughBox(test::WindowFixture& f, const QString& text) {
    f.Get<QLineEdit>(IDC_NEW_TASK)->setText(text);
    f.Get<QPushButton>(IDC_ADD)->click();
}

void SetWritable(const QString& path, bool writable) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), writable ? 0644 : 0444) == 0);
}

// Answers the next modal message box with the button of the given text, and records its text.
class BoxAnswer final : public QObject {
public:
    explicit BoxAnswer(QString button) : Button_(std::move(button)) { Arm(); }
    const QStringList& Texts() const { return Texts_; }

private:
    void Arm() {
        QTimer::singleShot(10, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Texts_ << box->text();
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == Button_)
                        button->click();
                }
            }
            Arm();
        });
    }
    QString Button_;
    QStringList Texts_;
};

} // namespace

class QueueWindowFailureTest final : public QObject {
    Q_OBJECT
private slots:
    void failedSaveShowsTheSignKeepsTheTaskAndRetries() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "old\r\n");
        QueueWindow& window = f.Start();
        QVERIFY(!window.FailureShown());
        SetWritable(f.Path(QStringLiteral("data.txt")), false);

        AddThroughBox(f, QStringLiteral("new"));
        QVERIFY(window.FailureShown());
        QCOMPARE(f.Get<QLabel>(IDC_COUNT)->text(), QStringLiteral("2"));
        QCOMPARE(f.Get<QLabel>(IDC_COUNT)->palette().color(QPalette::WindowText),
                 QColor(220, 0, 0));
        QVERIFY2(window.toolTip().contains(QStringLiteral("data.txt を保存できません")),
                 qPrintable(window.toolTip()));
        QVERIFY(window.toolTip().contains(QStringLiteral("保存されていないタスクが 1 件")));
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("old\r\n"));

        // The next command, even one that writes nothing, saves what is still unsaved.
        SetWritable(f.Path(QStringLiteral("data.txt")), true);
        f.Get<QPushButton>(IDC_SKIP)->click();
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("old\r\nnew\r\n"));
        QVERIFY(!window.FailureShown());
        QVERIFY(window.toolTip().isEmpty());
        QCOMPARE(f.Get<QLabel>(IDC_COUNT)->palette().color(QPalette::WindowText),
                 QColor(Qt::black));
    }

    void delKeepsTheTaskWhenItsLogLineCannotBeWritten() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "one\r\ntwo\r\n");
        f.Write(QStringLiteral("log.txt"), "");
        SetWritable(f.Path(QStringLiteral("log.txt")), false);
        QueueWindow& window = f.Start();

        f.Get<QPushButton>(IDC_DEL)->click();
        QCOMPARE(f.Get<QLabel>(IDC_NOW_TEXT)->text(), QStringLiteral("one"));
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("one\r\ntwo\r\n"));
        QVERIFY(window.FailureShown());
        QVERIFY2(window.toolTip().contains(QStringLiteral("log.txt に追記できません")),
                 qPrintable(window.toolTip()));

        SetWritable(f.Path(QStringLiteral("log.txt")), true);
        f.Get<QPushButton>(IDC_DEL)->click();
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("two\r\n"));
        QVERIFY(f.Read(QStringLiteral("log.txt")).endsWith(" *** one\r\n"));
        QVERIFY(!window.FailureShown());
    }

    void endingWithAnUnsavedListAsksFirst() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "");
        QueueWindow& window = f.Start();
        QSignalSpy finished(&window, &QueueWindow::finished);
        SetWritable(f.Path(QStringLiteral("data.txt")), false);
        AddThroughBox(f, QStringLiteral("only in memory"));
        {
            BoxAnswer answer(QStringLiteral("戻る"));
            QTest::keyClick(&window, Qt::Key_Escape);
            QCOMPARE(answer.Texts().size(), 1);
            QVERIFY2(answer.Texts().front().contains(QStringLiteral("only in memory")),
                     qPrintable(answer.Texts().front()));
        }
        QCOMPARE(finished.count(), 0);
        QVERIFY(window.isVisible());

        // Room again: the way out saves first and asks nothing.
        SetWritable(f.Path(QStringLiteral("data.txt")), true);
        {
            BoxAnswer answer(QStringLiteral("終了する"));
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY(answer.Texts().isEmpty());
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("only in memory\r\n"));
    }

    void endingAnywayLosesOnlyWhatTheUserAgreedTo() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "kept\r\n");
        QueueWindow& window = f.Start();
        QSignalSpy finished(&window, &QueueWindow::finished);
        SetWritable(f.Path(QStringLiteral("data.txt")), false);
        AddThroughBox(f, QStringLiteral("lost"));
        BoxAnswer answer(QStringLiteral("終了する"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(answer.Texts().size(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(f.Read(QStringLiteral("data.txt")), QByteArray("kept\r\n"));
    }

    void renamedFolderKeepsWorkingUnderItsNewName() {
        test::WindowFixture f;
        f.Write(QStringLiteral("data.txt"), "a\r\nb\r\nc\r\n");
        f.Start();
        const QString before = QFileInfo(f.Path(QStringLiteral("data.txt"))).absolutePath();
        const QString after = before + QStringLiteral("-renamed");
        QVERIFY(QDir().rename(before, after));
        AddThroughBox(f, QStringLiteral("d"));
        f.Get<QPushButton>(IDC_DEL)->click();
        QFile list(after + QStringLiteral("/data.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("b\r\nc\r\nd\r\n"));
        QFile log(after + QStringLiteral("/log.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith(" *** a\r\n"));
        QVERIFY(!QFileInfo::exists(before)); // nothing recreated under the old name
        QVERIFY(QDir().rename(after, before));
    }

    void fifoAsTheListNeitherHangsNorIsReplaced() {
        test::WindowFixture f;
        const QByteArray fifo = QFile::encodeName(f.Path(QStringLiteral("data.txt")));
        QVERIFY(::mkfifo(fifo.constData(), 0644) == 0);
        QueueWindow& window = f.Start();
        QVERIFY(window.FailureShown());
        QVERIFY2(window.toolTip().contains(QStringLiteral("通常のファイルではありません")),
                 qPrintable(window.toolTip()));
        AddThroughBox(f, QStringLiteral("kept in memory"));
        QCOMPARE(f.Get<QLabel>(IDC_NOW_TEXT)->text(), QStringLiteral("kept in memory"));
        struct stat st {};
        QVERIFY(::lstat(fifo.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
};

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowFailureTest)
#include "QueueWindowFailureTest.moc"
