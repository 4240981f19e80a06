/*
 * Checks that OnboardingPlaceholder::storePreferences writes the answers into user defaults in two
 * forms: compact JSON as the persona, and the same JSON percent-encoded as onboardPrefs. It also
 * checks that what it writes ends onboarding. Each test gets a fresh StorageBed in init.
 * nextLaunchShowsOnboarding builds an AppData over that bed's defaults and asks it, as a launch
 * would, whether onboarding shows.
 */
#include "AppData.h"
#include "Bundle.h"
#include "OnboardingPlaceholder.h"
#include "TestBed.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QJsonDocument>
#include <QTest>

class TestOnboardingPlaceholder : public QObject {
    Q_OBJECT

    std::optional<StorageBed> m_bed;

    bool nextLaunchShowsOnboarding()
    {
        // Held while AppData is built, so whatever it writes to the console is captured.
        ConsoleCapture quiet;
        const AppData appData(Bundle(), m_bed->defaults, unreachableUpscaleEndpoint());
        return appData.showOnboardingLegacy();
    }

private slots:
    // Emplaced here and reset in cleanup, so each test starts on empty storage.
    void init() { m_bed.emplace(); }
    void cleanup() { m_bed.reset(); }

    void storesAsThePreferencesLinkDoes_data()
    {
        QTest::addColumn<QByteArray>("preferences");
        QTest::addColumn<QString>("persona");
        QTest::addColumn<QString>("onboardPrefs");

        // The encoded form escapes every JSON punctuation mark, uses %20 rather than "+" for
        // spaces, and encodes non-ASCII letters as UTF-8 bytes, so "ë" becomes %C3%AB.
        QTest::newRow("empty object")
            << QByteArray("{}") << QStringLiteral("{}") << QStringLiteral("%7B%7D");
        QTest::newRow("text with spaces, slash and ampersand")
            << QByteArray(R"({"goal":"prints & posters/web"})")
            << QStringLiteral(R"({"goal":"prints & posters/web"})")
            << QStringLiteral("%7B%22goal%22%3A%22prints%20%26%20posters%2Fweb%22%7D");
        QTest::newRow("letters beyond ASCII")
            << QByteArray(R"({"name":"Zoë"})") << QStringLiteral(R"({"name":"Zoë"})")
            << QStringLiteral("%7B%22name%22%3A%22Zo%C3%AB%22%7D");
        QTest::newRow("nested values") << QByteArray(R"({"a":[1,true],"b":{"c":null}})")
                                       << QStringLiteral(R"({"a":[1,true],"b":{"c":null}})")
                                       << QStringLiteral("%7B%22a%22%3A%5B1%2Ctrue%5D%2C%22b%22%"
                                                         "3A%7B%22c%22%3Anull%7D%7D");
    }

    void storesAsThePreferencesLinkDoes()
    {
        QFETCH(QByteArray, preferences);
        QFETCH(QString, persona);
        QFETCH(QString, onboardPrefs);
        // Fresh storage shows onboarding; the launch count is then set to 1 before the answers are
        // stored.
        QVERIFY(nextLaunchShowsOnboarding());
        m_bed->defaults.setInteger(UserDefaultsKeys::loadCount, 1);

        OnboardingPlaceholder::storePreferences(m_bed->defaults,
                                                QJsonDocument::fromJson(preferences).object());
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::userPersonaFromOnboarding), persona);
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::onboardPrefs), onboardPrefs);

        // What was stored is what the onboarding check accepts: no onboarding at the next
        // launch, and the launch count left alone from now on.
        m_bed->defaults.setInteger(UserDefaultsKeys::loadCount, 2);
        QVERIFY(!nextLaunchShowsOnboarding());
        // Asking must leave the launch count where it was set.
        QCOMPARE(m_bed->defaults.integer(UserDefaultsKeys::loadCount), 2);
    }

    void replacesEarlierPreferences()
    {
        // Earlier answers are overwritten rather than merged: storing an empty object leaves "{}"
        // and "%7B%7D".
        m_bed->defaults.setString(UserDefaultsKeys::onboardPrefs, QStringLiteral("%5B1%5D"));
        m_bed->defaults.setString(UserDefaultsKeys::userPersonaFromOnboarding,
                                  QStringLiteral("[1]"));
        OnboardingPlaceholder::storePreferences(m_bed->defaults, {});
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::onboardPrefs), QStringLiteral("%7B%7D"));
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::userPersonaFromOnboarding),
                 QStringLiteral("{}"));
        QVERIFY(!nextLaunchShowsOnboarding());
    }
};

QTEST_MAIN(TestOnboardingPlaceholder)
#include "tst_onboardingplaceholder.moc"
