/*
 * Tests AppInfo, which combines a Bundle's identifier and information dictionary with values in a
 * UserDefaults store, the default QLocale and the application palette into display fields, request
 * codes and a web query string. Each case gets a UserDefaults file in a temporary folder, emptied
 * in init, with the default locale reset to German in Austria and a light palette, so locale and
 * palette changes made by one case do not carry into the next. The data-driven cases show what
 * AppInfo returns when bundle keys are missing or of the wrong type, and how a stored language
 * choice splits into a language code and a country code.
 */
#include "AppInfo.h"
#include "Bundle.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A bundle with an identifier plus the display name, short version and build number that the
// query-string and bundle-information cases expect back unchanged.
Bundle demoBundle()
{
    return Bundle(QStringLiteral("app.quellmark.main"),
                  QVariantMap{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Demo")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("27")}});
}

} // namespace

class TestAppInfo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init on the same file inside m_dir, which lives as long as the test object, so
    // init also has to clear whatever the previous case stored.
    std::unique_ptr<UserDefaults> m_defaults;

    // Only the window and window-text roles differ between the light and dark palettes; the cases
    // expect webQueryStringWithTheme to add "&dark" after the dark one and nothing after the light
    // one.
    void setPalette(bool dark)
    {
        QPalette palette;
        palette.setColor(QPalette::Window,
                         dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
        palette.setColor(QPalette::WindowText,
                         dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x10, 0x10, 0x10));
        QGuiApplication::setPalette(palette);
    }

private slots:
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.dat")));
        // Empties values an earlier case wrote to the same file, so every case starts with nothing
        // stored.
        m_defaults->update([](QVariantMap &values) { values.clear(); });
        // Austria supplies the AT country code expected whenever no stored language carries a
        // country; the German language is never used, since the language code falls back to en in
        // the rows below.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
        setPalette(false);
    }

    // The stored "pt-BR" splits into lang=pt and simcountry=BR, and loadcount comes from the
    // stored integer. Only the themed variant reads the palette, and it does so at call time: the
    // same AppInfo object gains "&dark" after the switch while the plain string stays unchanged.
    void webQueryStringCarriesBundleCountAndCodes()
    {
        const Bundle bundle = demoBundle();
        m_defaults->setInteger(QStringLiteral("loadcount"), 3);
        m_defaults->setString(QStringLiteral("selected_language"), QStringLiteral("pt-BR"));
        const AppInfo info(bundle, *m_defaults);

        const QString expected = QStringLiteral(
            "appname=app.quellmark.main&apptitle=Demo&loadcount=3&lang=pt&simcountry=BR&iOS");
        QCOMPARE(info.webQueryString(), expected);
        QCOMPARE(info.webQueryStringWithTheme(), expected);
        setPalette(true);
        QCOMPARE(info.webQueryStringWithTheme(), expected + QStringLiteral("&dark"));
        QCOMPARE(info.webQueryString(), expected);
    }

    // Nothing is stored in these rows, so loadcount is 0, lang falls back to en and simcountry
    // comes from the Austrian default locale. A missing identifier gives a single space for
    // appname, while a missing dictionary, a missing display name or a non-text display name gives
    // an empty apptitle.
    void webQueryStringWithMissingBundleValues_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no display name")
            << Bundle(QStringLiteral("app.quellmark.main"), QVariantMap{})
            << QStringLiteral(
                   "appname=app.quellmark.main&apptitle=&loadcount=0&lang=en&simcountry=AT&iOS");
        QTest::newRow("no information dictionary")
            << Bundle(QStringLiteral("x.y"), std::nullopt)
            << QStringLiteral("appname=x.y&apptitle=&loadcount=0&lang=en&simcountry=AT&iOS");
        QTest::newRow("no identifier")
            << Bundle(std::nullopt,
                      QVariantMap{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Demo")}})
            << QStringLiteral("appname= &apptitle=Demo&loadcount=0&lang=en&simcountry=AT&iOS");
        QTest::newRow("display name not a text")
            << Bundle(QStringLiteral("a"),
                      QVariantMap{{QStringLiteral("CFBundleDisplayName"), qint64(5)}})
            << QStringLiteral("appname=a&apptitle=&loadcount=0&lang=en&simcountry=AT&iOS");
    }

    void webQueryStringWithMissingBundleValues()
    {
        QFETCH(Bundle, bundle);
        QFETCH(QString, expected);
        QCOMPARE(AppInfo(bundle, *m_defaults).webQueryString(), expected);
    }

    // A stored text is split at hyphens: the first nonempty piece gives the language and the next
    // one the country. For example, "sr-Latn-RS" gives sr and Latn, and "-es-MX" skips the empty
    // leading piece to give es and MX. With nothing usable stored, the language is en and the
    // country comes from the locale.
    void languageAndCountryCodes_data()
    {
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");

        const QLocale austria(QLocale::German, QLocale::Austria);
        QTest::newRow("nothing stored")
            << QVariant() << austria << QStringLiteral("en") << QStringLiteral("AT");
        // The C locale has no country, so the expected country code is empty.
        QTest::newRow("nothing stored, locale without country")
            << QVariant() << QLocale::c() << QStringLiteral("en") << QStringLiteral("");
        // "zh-Hans" is expected to give zh-CN as the language and the script piece Hans as the
        // country.
        QTest::newRow("zh-Hans") << QVariant(QStringLiteral("zh-Hans")) << austria
                                 << QStringLiteral("zh-CN") << QStringLiteral("Hans");
        // An empty stored text is expected to give zh-CN rather than the en fallback, while the
        // country still comes from the locale.
        QTest::newRow("empty text")
            << QVariant(QString()) << austria << QStringLiteral("zh-CN") << QStringLiteral("AT");
        // A stored "he" is expected to be sent as iw.
        QTest::newRow("he") << QVariant(QStringLiteral("he")) << austria << QStringLiteral("iw")
                            << QStringLiteral("AT");
        QTest::newRow("pt-BR") << QVariant(QStringLiteral("pt-BR")) << austria
                               << QStringLiteral("pt") << QStringLiteral("BR");
        QTest::newRow("plain code") << QVariant(QStringLiteral("fr")) << austria
                                    << QStringLiteral("fr") << QStringLiteral("AT");
        QTest::newRow("three pieces") << QVariant(QStringLiteral("sr-Latn-RS")) << austria
                                      << QStringLiteral("sr") << QStringLiteral("Latn");
        // Hyphens alone leave no nonempty piece, so both codes fall back as if nothing were
        // stored.
        QTest::newRow("only hyphens") << QVariant(QStringLiteral("--")) << austria
                                      << QStringLiteral("en") << QStringLiteral("AT");
        QTest::newRow("leading hyphen") << QVariant(QStringLiteral("-es-MX")) << austria
                                        << QStringLiteral("es") << QStringLiteral("MX");
        // A stored value that is not a text reads as nothing stored.
        QTest::newRow("stored as a number")
            << QVariant(qint64(7)) << austria << QStringLiteral("en") << QStringLiteral("AT");
    }

    void languageAndCountryCodes()
    {
        QFETCH(QVariant, selected);
        QFETCH(QLocale, locale);
        QFETCH(QString, language);
        QFETCH(QString, country);
        // Rows with an invalid QVariant leave the key absent rather than storing an empty value.
        if (selected.isValid())
            QVERIFY(m_defaults->setValue(QStringLiteral("selected_language"), selected));
        // Replaces init's Austrian default, so the row's locale decides the fallback country.
        QLocale::setDefault(locale);
        const Bundle bundle = demoBundle();
        const AppInfo info(bundle, *m_defaults);
        QCOMPARE(info.languageCodeForRequests(), language);
        QCOMPARE(info.simCountryCode(), country);
    }

    // loadcount must be stored as an integer and onboardPrefs as a text; the same values written
    // with the other type read as 0 and nullopt. The AppInfo is built once and the later writes
    // still show up, so it reads the store on each call.
    void storedValuesOfTheWrongTypeReadAsAbsent()
    {
        const Bundle bundle = demoBundle();
        const AppInfo info(bundle, *m_defaults);
        QCOMPARE(info.loadCount(), 0);
        QCOMPARE(info.onboardPrefs(), std::nullopt);
        m_defaults->setString(QStringLiteral("loadcount"), QStringLiteral("4"));
        m_defaults->setData(QStringLiteral("onboardPrefs"), "%7B%7D");
        QCOMPARE(info.loadCount(), 0);
        QCOMPARE(info.onboardPrefs(), std::nullopt);
        m_defaults->setInteger(QStringLiteral("loadcount"), 4);
        m_defaults->setString(QStringLiteral("onboardPrefs"), QStringLiteral("%7B%7D"));
        QCOMPARE(info.loadCount(), 4);
        QCOMPARE(info.onboardPrefs(), QStringLiteral("%7B%7D"));
    }

    void bundleInformation()
    {
        const Bundle bundle = demoBundle();
        const AppInfo info(bundle, *m_defaults);
        QCOMPARE(info.appDisplayName(), QStringLiteral("Demo"));
        QCOMPARE(info.appShortVersion(), QStringLiteral("1.4"));
        QCOMPARE(info.appBuildVersion(), QStringLiteral("27"));
        QCOMPARE(info.appStoreId(), QString()); // not listed yet
        // A default-constructed Bundle also gives an empty store id.
        const Bundle nameless;
        QCOMPARE(AppInfo(nameless, *m_defaults).appStoreId(), QString());
    }

    // With nothing stored, this app's own identifier expects 0, while another identifier or no
    // identifier expects 0xFF6F5E, which the no-identifier row writes in decimal as 16740190
    // (255·65536 + 111·256 + 94). A stored integer overrides both, and a stored text is ignored.
    void themeColor_data()
    {
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("this app, nothing stored")
            << std::optional<QString>(QStringLiteral("app.quellmark.main")) << QVariant()
            << qint64(0);
        QTest::newRow("another app")
            << std::optional<QString>(QStringLiteral("other")) << QVariant() << qint64(0xFF6F5E);
        QTest::newRow("no identifier")
            << std::optional<QString>() << QVariant() << qint64(16740190);
        QTest::newRow("stored integer wins")
            << std::optional<QString>(QStringLiteral("app.quellmark.main"))
            << QVariant(qint64(0x123456)) << qint64(0x123456);
        QTest::newRow("stored text ignored")
            << std::optional<QString>(QStringLiteral("other"))
            << QVariant(QStringLiteral("#123456")) << qint64(0xFF6F5E);
    }

    void themeColor()
    {
        QFETCH(std::optional<QString>, identifier);
        QFETCH(QVariant, stored);
        QFETCH(qint64, expected);
        if (stored.isValid())
            m_defaults->setValue(QStringLiteral("themeColor"), stored);
        // The dictionary is empty, so only the identifier and the stored value vary between rows.
        const Bundle bundle(identifier, QVariantMap{});
        QCOMPARE(AppInfo(bundle, *m_defaults).storedThemeColor(), expected);
    }
};

// A GUI application object is needed because setPalette goes through QGuiApplication.
QTEST_MAIN(TestAppInfo)
#include "tst_appinfo.moc"
