#include "window/ExchangeInt.h"

#include <QTest>

#include <optional>

namespace murvel {

class ExchangeIntTest final : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
};

void ExchangeIntTest::parses_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QByteArray("12") << true << 12;
    QTest::newRow("blanks around") << QByteArray(" 7 ") << true << 7;
    QTest::newRow("tabs around") << QByteArray("\t12\t") << true << 12;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
    QTest::newRow("plus sign") << QByteArray("+12") << true << 12;
    QTest::newRow("minus sign") << QByteArray("-1") << true << -1;
    QTest::newRow("sign after blanks") << QByteArray("  -3") << true << -3;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("minus zero") << QByteArray("-0") << true << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("long zeros") << QByteArray("000000000000000000042") << true << 42;

    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("  \t ") << false << 0;
    QTest::newRow("sign only") << QByteArray("+") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
    QTest::newRow("blank after sign") << QByteArray("- 1") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("trailing letter") << QByteArray("12a") << false << 0;
    QTest::newRow("fraction") << QByteArray("1.5") << false << 0;
    QTest::newRow("two numbers") << QByteArray("1 2") << false << 0;
    QTest::newRow("newline after") << QByteArray("12\n") << false << 0;
    QTest::newRow("hex") << QByteArray("0x10") << false << 0;
    QTest::newRow("one above the range") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one below the range") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("far above the range") << QByteArray("99999999999999999999999") << false << 0;
    QTest::newRow("full-width digits") << QByteArray("１２") << false << 0;
    QTest::newRow("embedded zero byte") << QByteArray("1\0"
                                                      "2",
                                                      3)
                                        << false << 0;
}

void ExchangeIntTest::parses() {
    QFETCH(QByteArray, text);
    QFETCH(bool, taken);
    QFETCH(int, value);

    const std::optional<std::int32_t> result =
        ParseExchangeInt(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(result.has_value(), taken);
    if (taken)
        QCOMPARE(*result, value);
}

} // namespace murvel

QTEST_APPLESS_MAIN(murvel::ExchangeIntTest)
#include "ExchangeIntTest.moc"
