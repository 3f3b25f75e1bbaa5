/*
 * Pins down how StrToInt reads a number typed as text and how IntToStr writes one, both for 32-bit
 * signed values. Accepted input is optional spaces, an optional sign, then decimal digits or a
 * hexadecimal prefix with digits. Rejection is reported by the return value and leaves the output
 * variable unchanged.
 */
#include <QtTest>

#include "platform/number_text.h"

class NumberTextTest : public QObject {
    Q_OBJECT

private slots:
    void strToIntFollowsTheCountGrammar_data();
    void strToIntFollowsTheCountGrammar();
    void strToIntLeavesTheValueAloneOnRejection();
    void intToStrWritesPlainDecimal_data();
    void intToStrWritesPlainDecimal();
};

void NumberTextTest::strToIntFollowsTheCountGrammar_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint32>("value");

    QTest::newRow("decimal") << QByteArray("4") << true << 4;
    // Leading spaces are skipped, but a trailing space or a leading tab makes the whole text
    // invalid.
    QTest::newRow("leading spaces") << QByteArray("   4") << true << 4;
    QTest::newRow("trailing space") << QByteArray("4 ") << false << 0;
    QTest::newRow("leading tab") << QByteArray("\t4") << false << 0;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    QTest::newRow("minus") << QByteArray("-1") << true << -1;
    QTest::newRow("space after sign") << QByteArray("- 1") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
    QTest::newRow("leading zeros") << QByteArray("0010") << true << 10;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("word") << QByteArray("quatro") << false << 0;
    QTest::newRow("x alone") << QByteArray("x") << false << 0;
    QTest::newRow("only spaces") << QByteArray("  ") << false << 0;
    QTest::newRow("sign alone") << QByteArray("-") << false << 0;
    QTest::newRow("decimal point") << QByteArray("4.0") << false << 0;
    QTest::newRow("dollar hex") << QByteArray("$A") << true << 10;
    QTest::newRow("dollar hex lower") << QByteArray("$ff") << true << 255;
    QTest::newRow("x hex") << QByteArray("x1F") << true << 31;
    QTest::newRow("X hex") << QByteArray("X10") << true << 16;
    QTest::newRow("0x hex") << QByteArray("0x10") << true << 16;
    QTest::newRow("0X hex") << QByteArray("0Xa") << true << 10;
    // All parts in their order: space, sign, prefix, digits. Hexadecimal 10 is 16, and the sign
    // makes it -16.
    QTest::newRow("signed hex") << QByteArray(" -$10") << true << -16;
    QTest::newRow("dollar alone") << QByteArray("$") << false << 0;
    QTest::newRow("0x alone") << QByteArray("0x") << false << 0;
    QTest::newRow("bad hex digit") << QByteArray("$G") << false << 0;
    // After one prefix digits must follow: the 0 would pass, but x is no hexadecimal digit.
    QTest::newRow("two prefixes") << QByteArray("$0x1") << false << 0;
    QTest::newRow("largest decimal") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("beyond largest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("smallest decimal")
        << QByteArray("-2147483648") << true << std::numeric_limits<qint32>::min();
    QTest::newRow("beyond smallest") << QByteArray("-2147483649") << false << 0;
    // Far beyond 64 bits as well, so the range has to be checked while digits are gathered and not
    // on a sum that has already overflowed.
    QTest::newRow("very long decimal") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("hex 7FFFFFFF") << QByteArray("$7FFFFFFF") << true << 2147483647;
    // Hexadecimal text gives the 32 bits themselves: 80000000 is 2147483648 unsigned, which read
    // as signed is -2147483648. The same value in decimal is rejected.
    QTest::newRow("hex 80000000 wraps")
        << QByteArray("$80000000") << true << std::numeric_limits<qint32>::min();
    QTest::newRow("hex FFFFFFFF wraps") << QByteArray("$FFFFFFFF") << true << -1;
    // This value needs 33 bits, so it is refused and not cut down to 0.
    QTest::newRow("hex beyond 32 bits") << QByteArray("$100000000") << false << 0;
    // The limit applies to the value, not to the number of digits: leading zeros may go past
    // eight.
    QTest::newRow("hex leading zeros") << QByteArray("$0000000000A") << true << 10;
}

void NumberTextTest::strToIntFollowsTheCountGrammar()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QFETCH(qint32, value);
    qint32 result = 0;
    QCOMPARE(StrToInt(text, &result), accepted);
    // In rejected rows the value column is a filler and is not compared.
    if (accepted)
        QCOMPARE(result, value);
}

void NumberTextTest::strToIntLeavesTheValueAloneOnRejection()
{
    qint32 result = 77;
    // The text begins with valid digits, so a parser that stored 12 before it met the letter would
    // be caught.
    QVERIFY(!StrToInt("12a", &result));
    QCOMPARE(result, 77);
}

void NumberTextTest::intToStrWritesPlainDecimal_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("one") << 1 << QByteArray("1");
    QTest::newRow("ten") << 10 << QByteArray("10");
    QTest::newRow("negative") << -42 << QByteArray("-42");
    // Its magnitude, 2147483648, does not fit in a qint32, so negating the value before writing
    // the digits would overflow.
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << QByteArray("-2147483648");
}

void NumberTextTest::intToStrWritesPlainDecimal()
{
    QFETCH(qint32, value);
    QFETCH(QByteArray, text);
    QCOMPARE(IntToStr(value), text);
}

QTEST_APPLESS_MAIN(NumberTextTest)
#include "number_text_test.moc"
