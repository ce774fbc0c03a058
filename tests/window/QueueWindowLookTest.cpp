// The strip's drawing: the Add frame round its controls, and no caption cut, in both languages.
#include "controller/ControlIds.h"
#include "text/UiText.h"
#include "window/ArrowLabel.h"
#include "window/CaptionFrame.h"

#include "WindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace murvel {

using test::WindowFixture;

class QueueWindowLookTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ChooseLanguage(Language::Japanese); }
    void addFrameHoldsItsControls();
    void noCaptionIsCut_data();
    void noCaptionIsCut();
};

void QueueWindowLookTest::addFrameHoldsItsControls() {
    WindowFixture f;
    QueueWindow& window = f.Start();
    f.Get<ArrowLabel>(IDC_OPEN_ENTRY)->click();
    QTRY_COMPARE(window.size(), QSize(420, 115));
    const auto frames = window.findChildren<CaptionFrame*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(frames.size(), 1);
    const CaptionFrame& frame = *frames.front();
    QCOMPARE(frame.title(), QStringLiteral("Add"));
    // The frame's top edge runs through the caption's middle, above the controls; the
    // controls end inside its other edges.
    const QRect caption = frame.CaptionRect().translated(frame.pos());
    const int top = caption.center().y();
    const QRect inside = frame.geometry().adjusted(1, 0, -2, -2);
    for (int id : {IDC_NEW_TASK, IDC_ADD}) {
        const QRect control = f.Get(id)->geometry();
        QVERIFY2(control.top() > top, qPrintable(f.Get(id)->objectName()));
        QVERIFY2(inside.contains(control), qPrintable(f.Get(id)->objectName()));
        QVERIFY2(!control.intersects(caption), qPrintable(f.Get(id)->objectName()));
    }
    QVERIFY(frame.geometry().contains(caption));
    QVERIFY(caption.width() >= frame.fontMetrics().horizontalAdvance(frame.title()));
}

void QueueWindowLookTest::noCaptionIsCut_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
}

void QueueWindowLookTest::noCaptionIsCut() {
    QFETCH(bool, english);
    ChooseLanguage(english ? Language::English : Language::Japanese);
    WindowFixture f;
    QueueWindow& window = f.Start();
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (window.ControlId(child) == IDC_NOW_TEXT)
            continue; // the task is cut to its bytes by rule
        if (auto* label = qobject_cast<QLabel*>(child)) {
            const int needed = label->fontMetrics().horizontalAdvance(label->text());
            QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->text()));
            QVERIFY2(label->fontMetrics().height() <= label->height() + 2,
                     qPrintable(label->text()));
        }
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            const QString text = button->text().remove(QLatin1Char('&'));
            QVERIFY2(button->fontMetrics().horizontalAdvance(text) < button->width() - 4,
                     qPrintable(text));
        }
    }
}

} // namespace murvel

QTEST_MAIN(murvel::QueueWindowLookTest)
#include "QueueWindowLookTest.moc"
