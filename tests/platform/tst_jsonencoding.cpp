#include "JsonEncoding.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <limits>

class TestJsonEncoding : public QObject {
    Q_OBJECT

private slots:
    void encodesLikeThePlatformEncoder_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("slash escaped")
            << QJsonValue(QStringLiteral("/a/b.jpg")) << QByteArray("\"\\/a\\/b.jpg\"");
        QTest::newRow("quote and backslash")
            << QJsonValue(QStringLiteral("a\"b\\c")) << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("control characters")
            << QJsonValue(QStringLiteral("\n\t\x01")) << QByteArray("\"\\n\\t\\u0001\"");
        QTest::newRow("non-ASCII kept as UTF-8") << QJsonValue(QStringLiteral("caf\u00e9 \u2728"))
                                                 << QByteArray("\"caf\xc3\xa9 \xe2\x9c\xa8\"");
        // A double with no fraction is written as an integer, without ".0" or an exponent.
        QTest::newRow("whole number") << QJsonValue(692300000.0) << QByteArray("692300000");
        QTest::newRow("fraction kept to the last digit")
            << QJsonValue(692300000.123456) << QByteArray("692300000.123456");
        QTest::newRow("negative fraction") << QJsonValue(-0.5) << QByteArray("-0.5");
        QTest::newRow("no whitespace")
            << QJsonValue(QJsonArray{QJsonObject{{QStringLiteral("k"), true}}, QJsonValue::Null})
            << QByteArray("[{\"k\":true},null]");
    }

    void encodesLikeThePlatformEncoder()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, expected);
        // Wrapping expected in an optional means an empty result fails the comparison too.
        QCOMPARE(JsonEncoding::encode(value), std::optional<QByteArray>(expected));
    }

    void nonFiniteNumberCannotBeEncoded()
    {
        const double infinity = std::numeric_limits<double>::infinity();
        // The infinity sits two levels deep, inside an object inside an array, and still fails the
        // whole encode.
        QVERIFY(!JsonEncoding::encode(QJsonArray{1, QJsonObject{{QStringLiteral("t"), infinity}}}));
    }
};

QTEST_GUILESS_MAIN(TestJsonEncoding)
#include "tst_jsonencoding.moc"
