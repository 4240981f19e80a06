/*
 * Tests the two PercentEncoding helpers. decoded returns no value when a percent sign is not
 * followed by two hex digits, or when the decoded bytes are not valid UTF-8. encodedForQuery
 * returns bytes in which the characters of an ordinary address stay as they are. Spaces, percent
 * signs, #, brackets, quotes, backslash and angle brackets are escaped, and non-ASCII text is
 * escaped as its UTF-8 bytes.
 */
#include "PercentEncoding.h"

#include <QTest>

class TestPercentEncoding : public QObject {
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("plain") << QStringLiteral("Hello")
                               << std::optional<QString>(QStringLiteral("Hello"));
        QTest::newRow("JSON object") << QStringLiteral("%7B%22a%22%3A1%7D")
                                     << std::optional<QString>(QStringLiteral("{\"a\":1}"));
        // C3 A9 are the two UTF-8 bytes of é, decoded together into one character.
        QTest::newRow("UTF-8 sequence")
            << QStringLiteral("caf%C3%A9") << std::optional<QString>(QStringLiteral("caf\u00e9"));
        QTest::newRow("lower-case digits")
            << QStringLiteral("%2f") << std::optional<QString>(QStringLiteral("/"));
        // A trailing percent with nothing after it makes the whole decode fail rather than being
        // kept.
        QTest::newRow("percent without digits")
            << QStringLiteral("100%") << std::optional<QString>();
        QTest::newRow("percent with one digit") << QStringLiteral("%4") << std::optional<QString>();
        QTest::newRow("percent with non-hex") << QStringLiteral("%ZZ") << std::optional<QString>();
        // C3 starts a two-byte sequence, but 28 is not a continuation byte, so the bytes are not
        // UTF-8.
        QTest::newRow("not UTF-8") << QStringLiteral("%C3%28") << std::optional<QString>();
    }

    void decodes()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(PercentEncoding::decoded(text), expected);
    }

    void encodesForAQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");

        const QString address =
            QStringLiteral("https://127.0.0.1:8766/a-b_c.d~e?x=1&y=(2)*'3'!$+,;@");
        QTest::newRow("an address stays as it is") << address << address.toUtf8();
        // The percent becomes %25 and the # becomes %23, so the fragment stays part of the query
        // text.
        QTest::newRow("space, percent and fragment") << QStringLiteral("http://h/a b?q=50%#top")
                                                     << QByteArray("http://h/a%20b?q=50%25%23top");
        QTest::newRow("brackets, quotes and backslash")
            << QStringLiteral("[\"\\<>]") << QByteArray("%5B%22%5C%3C%3E%5D");
        QTest::newRow("UTF-8 bytes") << QStringLiteral("caf\u00e9") << QByteArray("caf%C3%A9");
    }

    // The result is bytes, and escapes use upper-case hex digits, as in %5B.
    void encodesForAQuery()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(PercentEncoding::encodedForQuery(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestPercentEncoding)
#include "tst_percentencoding.moc"
