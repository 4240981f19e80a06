/*
 * Tests SettingsLinks, which builds the store review address, share text, version line, terms and
 * privacy addresses and the rate-app action from an AppInfo made of a Bundle and UserDefaults.
 * Before each test, init gives fresh defaults, sets Austrian German as the default locale and
 * turns on the light appearance. The links helper assembles a SettingsLinks around a bundle that
 * must outlive it. Data rows pair bundles or hosts with the exact strings expected, and a
 * RecordingUrlOpener stands in for the desktop, recording which addresses were asked about and
 * which were opened.
 */
#include "Bundle.h"
#include "RecordingUrlOpener.h"
#include "SettingsLinks.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Default store host for links(); the rate-app and share tests pass a host containing a space
// instead, so there is no store address at all.
const QString storeHost = QStringLiteral("apps.apple.com");
const QString webHost = QStringLiteral("127.0.0.1:8766");

Bundle bundleWith(const QString &identifier, const QVariantMap &information)
{
    return Bundle(identifier, information);
}

Bundle brisvaleBundle()
{
    return bundleWith(QStringLiteral("app.quellmark.main"),
                      {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Brisvale")},
                       {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                       {QStringLiteral("CFBundleVersion"), QStringLiteral("27")}});
}

} // namespace

class TestSettingsLinks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated by every init over the same file in m_dir, so values from one test would reach the
    // next without the clear that follows.
    std::unique_ptr<UserDefaults> m_defaults;

    // AppInfo reads the bundle it is given by reference: the caller keeps it alive.
    SettingsLinks links(const Bundle &bundle, const QString &host = storeHost) const
    {
        return SettingsLinks(AppInfo(bundle, *m_defaults), host, webHost);
    }

private slots:
    void init()
    {
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.dat")));
        // Empties whatever an earlier test stored, such as the loadcount of 3 written by
        // pageAddressesFollowTheAppearance.
        m_defaults->update([](QVariantMap &values) { values.clear(); });
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
        setDarkAppearance(false);
    }

    void storeAddresses_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("share");

        // The main identifier yields no store id, so both addresses end in a bare "id"; the review
        // address still carries its mt and action query.
        QTest::newRow("this app, not listed in the store")
            << brisvaleBundle()
            << QStringLiteral("itms-apps://apps.apple.com/app/id?mt=8&action=write-review")
            << QStringLiteral(
                   "Download Brisvale app for free\n\nitms-apps://apps.apple.com/app/id");
        QTest::newRow("a listed product")
            << bundleWith(QStringLiteral("app.quellmark.scanner"),
                          {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Scanner")}})
            << QStringLiteral(
                   "itms-apps://apps.apple.com/app/id6447190215?mt=8&action=write-review")
            << QStringLiteral(
                   "Download Scanner app for free\n\nitms-apps://apps.apple.com/app/id6447190215");
        // With no display name the share text keeps both spaces around the empty name: "Download
        // app for free".
        QTest::newRow("no display name")
            << bundleWith(QStringLiteral("app.quellmark.main"), {})
            << QStringLiteral("itms-apps://apps.apple.com/app/id?mt=8&action=write-review")
            << QStringLiteral("Download  app for free\n\nitms-apps://apps.apple.com/app/id");
        QTest::newRow("no identifier") << Bundle(std::nullopt, std::nullopt)
                                       << QStringLiteral("itms-apps://apps.apple.com/app/"
                                                         "id?mt=8&action=write-review")
                                       << QStringLiteral("Download  app for free\n\nitms-apps://"
                                                         "apps.apple.com/app/id");
    }

    void storeAddresses()
    {
        QFETCH(Bundle, bundle);
        QFETCH(QString, review);
        QFETCH(QString, share);
        const SettingsLinks settings = links(bundle);
        QCOMPARE(settings.reviewAddress(), review);
        QCOMPARE(settings.shareText(), share);
        // shareText and textToShare must agree whenever a store address exists;
        // nothingToShareWithoutAStoreAddress covers the case without one.
        QCOMPARE(settings.textToShare(), share);
        // Both are addresses the strict parser takes, also with the empty store id.
        QVERIFY(QUrl(review, QUrl::StrictMode).isValid());
        QVERIFY(QUrl(settings.storeLink(), QUrl::StrictMode).isValid());
    }

    void versionLine_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<QString>("line");

        // The line is the version followed by the build in parentheses, so 1.4 and 27 give
        // "1.4(27)"; a missing part leaves its place empty.
        QTest::newRow("version and build") << brisvaleBundle() << QStringLiteral("1.4(27)");
        QTest::newRow("neither") << bundleWith(QStringLiteral("a"), {}) << QStringLiteral("()");
        QTest::newRow("no information dictionary")
            << Bundle(QStringLiteral("a"), std::nullopt) << QStringLiteral("()");
        QTest::newRow("version only")
            << bundleWith(QStringLiteral("a"),
                          {{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0")}})
            << QStringLiteral("2.0()");
        // The build is given as the number 5 rather than as text, and the expected line leaves the
        // parentheses empty.
        QTest::newRow("build only")
            << bundleWith(QStringLiteral("a"), {{QStringLiteral("CFBundleVersion"), 5}})
            << QStringLiteral("()");
    }

    void versionLine()
    {
        QFETCH(Bundle, bundle);
        QFETCH(QString, line);
        QCOMPARE(links(bundle).versionLine(), line);
    }

    void pageAddressesFollowTheAppearance_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("tail");

        QTest::newRow("light") << false << QStringLiteral("&iOS");
        QTest::newRow("dark") << true << QStringLiteral("&iOS&dark");
    }

    void pageAddressesFollowTheAppearance()
    {
        QFETCH(bool, dark);
        QFETCH(QString, tail);
        // Written before links() so that the query can report loadcount=3.
        m_defaults->setInteger(QStringLiteral("loadcount"), 3);
        const Bundle bundle = brisvaleBundle();
        const SettingsLinks settings = links(bundle);
        // Set after the SettingsLinks is built, so the dark tail must reflect the appearance at
        // the time the address is asked for, not at construction.
        setDarkAppearance(dark);
        // The locale set in init is German (Austria); the expected query has simcountry=AT while
        // lang stays en.
        const QString query =
            QStringLiteral("appname=app.quellmark.main&apptitle=Brisvale&loadcount=3&lang=en"
                           "&simcountry=AT") +
            tail;
        QCOMPARE(settings.termsAddress(),
                 QStringLiteral("https://127.0.0.1:8766/wellness/terms.php?") + query);
        QCOMPARE(settings.privacyAddress(),
                 QStringLiteral("https://127.0.0.1:8766/wellness/privacy.php?") + query);
    }

    void rateAppOpensOnlyWhatTheDesktopCanOpen_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("handledSchemes");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("opened");

        const QStringList store{QStringLiteral("itms-apps")};
        QTest::newRow("a handler for the scheme") << storeHost << store << 1 << true;
        QTest::newRow("no handler") << storeHost << QStringList() << 1 << false;
        // A host containing a space gives no valid store address, so rateApp asks the opener
        // nothing and returns false.
        QTest::newRow("no address") << QStringLiteral("bad host") << store << 0 << false;
    }

    void rateAppOpensOnlyWhatTheDesktopCanOpen()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, handledSchemes);
        QFETCH(int, asked);
        QFETCH(bool, opened);
        RecordingUrlOpener opener(handledSchemes);
        const Bundle bundle = brisvaleBundle();
        const SettingsLinks settings = links(bundle, host);

        // rateApp asks once whether the scheme has a handler and opens the review address only if
        // it has one; the result says whether it opened.
        QCOMPARE(settings.rateApp(opener), opened);
        QCOMPARE(opener.asked.size(), asked);
        const QList<QUrl> expected{
            QUrl(QStringLiteral("itms-apps://apps.apple.com/app/id?mt=8&action=write-review"))};
        QCOMPARE(opener.opened, opened ? expected : QList<QUrl>());
    }

    void nothingToShareWithoutAStoreAddress()
    {
        const Bundle bundle = brisvaleBundle();
        // With the same bad host there is no text to share at all, not even an empty one.
        QCOMPARE(links(bundle, QStringLiteral("bad host")).textToShare(), std::nullopt);
    }
};

QTEST_MAIN(TestSettingsLinks)
#include "tst_settingslinks.moc"
