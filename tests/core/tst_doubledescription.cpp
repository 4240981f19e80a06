/*
 * Tests doubleDescription, which writes a double as the shortest decimal text that reads back to
 * the same value. The rows pin the format: whole values keep ".0", the switch to exponent form
 * falls below 0.0001 and above 2^53, exponents carry a sign and at least two digits, and
 * infinities and NaN become inf, -inf and nan.
 */
#include "DoubleDescription.h"

#include <QTest>

#include <limits>

class TestDoubleDescription : public QObject {
    Q_OBJECT

private slots:
    void writesTheShortestTextThatReadsBack_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole number keeps a fraction") << 1024.0 << QStringLiteral("1024.0");
        QTest::newRow("one") << 1.0 << QStringLiteral("1.0");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        // The sign of zero is kept.
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("-0.0");
        // The two orders of operation round differently and differ in the last digit, so the text
        // must keep enough digits to tell them apart.
        QTest::newRow("division first")
            << (1024.0 / 300.0) * 200.0 << QStringLiteral("682.6666666666667");
        QTest::newRow("multiplication first")
            << (1024.0 * 200.0) / 300.0 << QStringLiteral("682.6666666666666");
        QTest::newRow("one step down") << 1.0 - 0.1 << QStringLiteral("0.9");
        // Each subtraction adds rounding error: one step gives 0.9, while three give
        // 0.7000000000000001.
        QTest::newRow("three steps down")
            << 1.0 - 0.1 - 0.1 - 0.1 << QStringLiteral("0.7000000000000001");
        QTest::newRow("tiny rest of ten steps")
            << 1.3877787807814457e-16 << QStringLiteral("1.3877787807814457e-16");
        QTest::newRow("negative after eleven steps")
            << -0.09999999999999987 << QStringLiteral("-0.09999999999999987");
        QTest::newRow("one digit in exponent form") << 1e-16 << QStringLiteral("1e-16");
        QTest::newRow("smallest plain") << 0.0001 << QStringLiteral("0.0001");
        QTest::newRow("largest exponent form below one") << 0.00001 << QStringLiteral("1e-05");
        // 9007199254740992 is 2^53; the next double above it is already written in exponent form.
        QTest::newRow("2^53 is still plain")
            << 9007199254740992.0 << QStringLiteral("9007199254740992.0");
        QTest::newRow("above 2^53")
            << 9007199254740994.0 << QStringLiteral("9.007199254740994e+15");
        QTest::newRow("1e16") << 1e16 << QStringLiteral("1e+16");
        QTest::newRow("three-digit exponent") << 1e-300 << QStringLiteral("1e-300");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << QStringLiteral("inf");
        QTest::newRow("minus infinity")
            << -std::numeric_limits<double>::infinity() << QStringLiteral("-inf");
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
    }

    void writesTheShortestTextThatReadsBack()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(doubleDescription(value), text);
    }
};

// Runs without an application object.
QTEST_APPLESS_MAIN(TestDoubleDescription)
#include "tst_doubledescription.moc"
