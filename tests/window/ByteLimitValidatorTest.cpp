#include "window/ByteLimitValidator.h"

#include "TypeText.h"

#include <QLineEdit>
#include <QTest>

namespace murvel {

class ByteLimitValidatorTest final : public QObject {
    Q_OBJECT
private slots:
    void insertion_data();
    void insertion();
    void typingStopsAtTheLimit();
    void textAfterTheCursorAloneTooLongIsRefused();
};

void ByteLimitValidatorTest::insertion_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");

    QTest::newRow("fits") << 5 << "abc" << 3 << "de"
                          << "abcde" << 5;
    QTest::newRow("one byte past the limit") << 5 << "abcde" << 5 << "f"
                                             << "abcde" << 5;
    QTest::newRow("long paste kept to the limit") << 5 << "" << 0 << "abcdefg"
                                                  << "abcde" << 5;
    QTest::newRow("three-byte character without room") << 5 << "abc" << 3 << "あ"
                                                       << "abc" << 3;
    QTest::newRow("paste cut before a split character") << 6 << "a" << 1 << "あいう"
                                                        << "aあ" << 2;
    QTest::newRow("characters filling the limit exactly") << 6 << "" << 0 << "あい"
                                                          << "あい" << 2;
    QTest::newRow("paste in the middle keeps the text after it") << 5 << "ab" << 1 << "xyzw"
                                                                 << "axyzb" << 4;
    QTest::newRow("multibyte paste in the middle") << 8 << "ab" << 1 << "あいう"
                                                   << "aあいb" << 3;
    QTest::newRow("four-byte characters stay whole")
        << 5 << "a" << 1 << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80")
        << QString::fromUtf8("a\xF0\x9F\x98\x80") << 3;
}

void ByteLimitValidatorTest::insertion() {
    QFETCH(int, limit);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);

    QLineEdit box;
    box.setValidator(new ByteLimitValidator(limit, &box));
    box.setText(before);
    box.setCursorPosition(cursor);
    box.insert(inserted); // the path of a paste
    QCOMPARE(box.text(), after);
    QCOMPARE(box.cursorPosition(), cursorAfter);
    QVERIFY(box.text().toUtf8().size() <= limit);
}

void ByteLimitValidatorTest::typingStopsAtTheLimit() {
    QLineEdit box;
    box.setValidator(new ByteLimitValidator(7, &box));
    test::TypeText(&box, QStringLiteral("あいう")); // 9 bytes: the third does not fit
    QCOMPARE(box.text(), QStringLiteral("あい"));
    QTest::keyClicks(&box, QStringLiteral("xyz"));
    QCOMPARE(box.text(), QStringLiteral("あいx"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClicks(&box, QStringLiteral("q"));
    QCOMPARE(box.text(), QStringLiteral("あいq"));
}

void ByteLimitValidatorTest::textAfterTheCursorAloneTooLongIsRefused() {
    const ByteLimitValidator validator(3);
    QString input = QStringLiteral("abcd");
    int pos = 0;
    QCOMPARE(validator.validate(input, pos), QValidator::Invalid);
    QCOMPARE(input, QStringLiteral("abcd"));
}

} // namespace murvel

QTEST_MAIN(murvel::ByteLimitValidatorTest)
#include "ByteLimitValidatorTest.moc"
