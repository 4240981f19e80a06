/*
 * Table-driven checks of a set of small helpers: translation lookup with percent-decoding and
 * "&quot" cleanup, parsing text into a JSON dictionary with its console reports, lenient and
 * strict hex colour parsing, and mapping network reachability to up or down. Each *_data slot
 * declares columns and named rows, and QTest runs the matching slot once per row, fetching that
 * row's values and comparing. The only shared state is the in-memory translator, which
 * localizedText installs for its own row and removes again.
 */
#include "HexColor.h"
#include "NetworkReachability.h"
#include "TestSupport.h"
#include "TextHelpers.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

namespace {

// A localisation table held in memory, installed like a compiled translation would be.
class TableTranslator : public QTranslator {
public:
    explicit TableTranslator(QHash<QString, QString> table) : m_table(std::move(table)) {}
    // Reports itself non-empty, since no compiled file is ever loaded into this translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Answers only for the "Localizable" context. Any other context, or a source text missing
        // from the table, yields an empty string, which Qt treats as no translation.
        if (qstrcmp(context, "Localizable") != 0)
            return {};
        return m_table.value(QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> m_table;
};

using Rgba = std::array<int, 4>;

// Flattens a colour into red, green, blue and alpha, so rows can state expected channels as plain
// integers and compare them with one QCOMPARE.
Rgba rgba(const QColor &color)
{
    return {color.red(), color.green(), color.blue(), color.alpha()};
}

} // namespace

class TestTextHelpers : public QObject {
    Q_OBJECT

private slots:
    void localizedText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The table maps only "Retry", "Saved" and "Broken;". A found translation is
        // percent-decoded, so "Erneut%20versuchen" becomes "Erneut versuchen" and "100%25 sicher"
        // becomes "100% sicher".
        QTest::newRow("translated")
            << QStringLiteral("Retry") << QStringLiteral("Erneut versuchen");
        QTest::newRow("translation percent-decoded")
            << QStringLiteral("Saved") << QStringLiteral("100% sicher");
        // The key loses its "&quot" runs before lookup, so "&quotBroken&quot;" is looked up as
        // "Broken;". Its translation "kaputt 5% mehr" cannot be percent-decoded, so the cleaned
        // key is returned instead.
        QTest::newRow("bad percent in translation gives the cleaned key")
            << QStringLiteral("&quotBroken&quot;") << QStringLiteral("Broken;");
        // Only the "&quot" text is removed and the following semicolon stays, so "Say
        // &quot;hi&quot;" becomes "Say ;hi;".
        QTest::newRow("no translation, &quot removed, semicolon kept")
            << QStringLiteral("Say &quot;hi&quot;") << QStringLiteral("Say ;hi;");
        QTest::newRow("no translation, bad percent in key")
            << QStringLiteral("50%") << QStringLiteral("50%");
        QTest::newRow("no translation, plain")
            << QStringLiteral("Server Busy") << QStringLiteral("Server Busy");
    }

    void localizedText()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TableTranslator translator({{QStringLiteral("Retry"), QStringLiteral("Erneut%20versuchen")},
                                    {QStringLiteral("Saved"), QStringLiteral("100%25 sicher")},
                                    {QStringLiteral("Broken;"), QStringLiteral("kaputt 5% mehr")}});
        // Installed for this row only and removed right after the comparison, so no other row or
        // test sees this table.
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(::localizedText(key), expected);
        QCoreApplication::removeTranslator(&translator);
    }

    void jsonDictionary_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("isDictionary");
        // An empty printed value means nothing may be printed. "*" means exactly one line that is
        // neither empty nor "bad json". Any other value is the one exact line expected.
        QTest::addColumn<QString>("printed");
        QTest::newRow("object") << QStringLiteral("{\"persona\":\"artist\",\"n\":2}") << true
                                << QString();
        QTest::newRow("empty object") << QStringLiteral(" {} ") << true << QString();
        // Well-formed JSON that is not an object is refused with the fixed "bad json" line, while
        // text that fails to parse prints some other single message.
        QTest::newRow("array") << QStringLiteral("[1,2]") << false << QStringLiteral("bad json");
        QTest::newRow("string") << QStringLiteral("\"hi\"") << false << QStringLiteral("bad json");
        QTest::newRow("number") << QStringLiteral("12") << false << QStringLiteral("bad json");
        QTest::newRow("broken") << QStringLiteral("{\"a\":") << false << QStringLiteral("*");
        QTest::newRow("two values") << QStringLiteral("{},{}") << false << QStringLiteral("*");
        QTest::newRow("empty text") << QString() << false << QStringLiteral("*");
    }

    void jsonDictionary()
    {
        QFETCH(QString, json);
        QFETCH(bool, isDictionary);
        QFETCH(QString, printed);
        ConsoleCapture console;
        const std::optional<QVariantMap> dictionary = ::jsonDictionary(json);
        QCOMPARE(dictionary.has_value(), isDictionary);
        if (printed.isEmpty()) {
            QVERIFY(console.lines().isEmpty());
        } else {
            QCOMPARE(console.lines().size(), 1);
            if (printed != QLatin1String("*"))
                QCOMPARE(console.lines().first(), printed);
            else
                QVERIFY(!console.lines().first().isEmpty() &&
                        console.lines().first() != QLatin1String("bad json"));
        }
        // Only the "object" row contains this key, and that row expects a dictionary, so the
        // dereference has a value to reach.
        if (json.contains(QLatin1String("persona")))
            QCOMPARE(dictionary->value(QStringLiteral("persona")),
                     QVariant(QStringLiteral("artist")));
    }

    void colorFromHex_data()
    {
        // Lenient parsing skips any leading '#' signs and reads the leading run of hex digits as
        // one number. Only its low 24 bits become red, green and blue; alpha is always 255.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rgba>("expected");
        QTest::newRow("accent") << QStringLiteral("#2B678C") << Rgba{0x2B, 0x67, 0x8C, 255};
        QTest::newRow("no hash") << QStringLiteral("2b678c") << Rgba{0x2B, 0x67, 0x8C, 255};
        QTest::newRow("several hashes") << QStringLiteral("##FFFFFF") << Rgba{255, 255, 255, 255};
        // Eight digits read as 0x802B678C. Keeping the low 24 bits gives 0x2B678C, so the leading
        // 80 is dropped, not read as alpha.
        QTest::newRow("eight digits keep the last six")
            << QStringLiteral("#802B678C") << Rgba{0x2B, 0x67, 0x8C, 255};
        // Short numbers fill from blue upward: 0xFF lands in blue, and "#12G456" stops at G,
        // leaving 0x12.
        QTest::newRow("short number") << QStringLiteral("#FF") << Rgba{0, 0, 0xFF, 255};
        QTest::newRow("digits then junk") << QStringLiteral("#12G456") << Rgba{0, 0, 0x12, 255};
        QTest::newRow("no digits is black") << QStringLiteral("#zzzzzz") << Rgba{0, 0, 0, 255};
        QTest::newRow("empty is black") << QString() << Rgba{0, 0, 0, 255};
        // A number too large to hold saturates to all ones, whose low 24 bits give white.
        QTest::newRow("overflow saturates")
            << QStringLiteral("#FFFFFFFFFFFFFFFFFF") << Rgba{255, 255, 255, 255};
    }

    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(Rgba, expected);
        QCOMPARE(rgba(Color::fromHex(text)), expected);
    }

    void strictColorFromHex_data()
    {
        // Strict parsing needs the '#' and exactly six or eight hex digits, and yields no colour
        // otherwise.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Rgba>>("expected");
        QTest::newRow("six digits")
            << QStringLiteral("#2B678C") << std::optional<Rgba>(Rgba{0x2B, 0x67, 0x8C, 255});
        // Unlike the lenient parser, eight digits read as RRGGBBAA, so the trailing 80 becomes
        // alpha 0x80.
        QTest::newRow("eight digits, alpha last")
            << QStringLiteral("#2B678C80") << std::optional<Rgba>(Rgba{0x2B, 0x67, 0x8C, 0x80});
        QTest::newRow("no hash") << QStringLiteral("2B678C") << std::optional<Rgba>();
        QTest::newRow("five digits") << QStringLiteral("#2B678") << std::optional<Rgba>();
        QTest::newRow("seven digits") << QStringLiteral("#2B678C8") << std::optional<Rgba>();
        QTest::newRow("no hex digits") << QStringLiteral("#zzzzzz") << std::optional<Rgba>();
    }

    void strictColorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Rgba>, expected);
        const std::optional<QColor> color = UIColor::fromHex(text);
        QCOMPARE(color.has_value(), expected.has_value());
        // Channels are compared only when a colour came back; the line above has already required
        // expected to hold one too.
        if (color)
            QCOMPARE(rgba(*color), *expected);
    }

    void reachabilityCountsAnyNetworkPathAsUp_data()
    {
        using R = QNetworkInformation::Reachability;
        QTest::addColumn<R>("reachability");
        QTest::addColumn<bool>("reachable");
        // Only Unknown and Disconnected count as down; Local, Site and Online all count as
        // reachable.
        QTest::newRow("unknown (no backend can tell)") << R::Unknown << false;
        QTest::newRow("disconnected (flight mode)") << R::Disconnected << false;
        QTest::newRow("local network only") << R::Local << true;
        QTest::newRow("site") << R::Site << true;
        QTest::newRow("online") << R::Online << true;
    }

    void reachabilityCountsAnyNetworkPathAsUp()
    {
        QFETCH(QNetworkInformation::Reachability, reachability);
        QFETCH(bool, reachable);
        QCOMPARE(NetworkReachability::isReachable(reachability), reachable);
    }
};

QTEST_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
