/*
 * Tests the round trip between QVariant and std::optional<QString>. A null or undefined variant
 * and a map give no value, while text and numbers give their string. Converting the expected
 * optional back must give a null variant exactly when it holds no value, and reading that variant
 * again must give the same optional.
 */
#include "OptionalVariant.h"

#include <QTest>

class TestOptionalVariant : public QObject {
    Q_OBJECT

private slots:
    // What a screen may write into an optional text, such as the alert message.
    void screensWriteNullOrAValue_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("text") << QVariant(QStringLiteral("Server Busy"))
                              << std::optional<QString>(QStringLiteral("Server Busy"));
        // Empty text is still a value and must stay apart from null.
        QTest::newRow("empty text") << QVariant(QString()) << std::optional<QString>(QString());
        // A number is converted to its text, so 5 comes back as "5".
        QTest::newRow("number") << QVariant(5) << std::optional<QString>(QStringLiteral("5"));
        QTest::newRow("null") << QVariant::fromValue(nullptr) << std::optional<QString>();
        QTest::newRow("undefined") << QVariant() << std::optional<QString>();
        // A map cannot become text and is read as no value.
        QTest::newRow("object") << QVariant(QVariantMap{{QStringLiteral("a"), 1}})
                                << std::optional<QString>();
    }

    void screensWriteNullOrAValue()
    {
        QFETCH(QVariant, written);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(optionalFromVariant<QString>(written), expected);
        // What the screen reads back is null or the value itself.
        const QVariant shown = variantFromOptional(expected);
        QCOMPARE(shown.isNull(), !expected.has_value());
        QCOMPARE(optionalFromVariant<QString>(shown), expected);
    }
};

QTEST_GUILESS_MAIN(TestOptionalVariant)
#include "tst_optionalvariant.moc"
