/*
 * Tests the launch path. AppDelegate::applicationDidFinishLaunching runs with a backend service
 * file that points at a local UpscaleServer. The test checks the printed and stored launch count,
 * the build banner, backend configuration, the shared switcher's default language, AppData's reset
 * of the count before onboarding, and the remote config fetch. initTestCase writes the service
 * file once. backendIsConfiguredOnlyOnce runs after the launch rows and relies on them having
 * configured the backend.
 */
#include "AppData.h"
#include "AppDelegate.h"
#include "BackendClient.h"
#include "Bundle.h"
#include "LanguageSwitcher.h"
#include "RemoteConfig.h"
#include "TestSupport.h"
#include "UpscaleServer.h"
#include "UserDefaults.h"

#include <QFile>
#include <QTest>

class TestLaunch : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    UpscaleServer m_peer;
    QString m_serviceConfiguration;

private slots:
    void initTestCase()
    {
        // The peer must be listening before its baseAddress is written into the service file.
        QVERIFY(m_peer.listen() != 0);
        m_serviceConfiguration = m_home.path() + QStringLiteral("/BackendService.json");
        QFile file(m_serviceConfiguration);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file names only remoteConfigUrl. Its path is what backendIsConfiguredOnlyOnce finds
        // in RemoteConfig.
        file.write("{\"remoteConfigUrl\":\"" + m_peer.baseAddress().toUtf8() +
                   "/remote-config.json\"}");
    }

    // stored is the count before launch, printed is the count after launch, and afterAppData is
    // the count once AppData is built. For example, a stored 1 without onboarding prints 2 and is
    // then reset to 1, while a stored 6 with onboarding stays at 7.
    void launchCountsAndOnboardingResets_data()
    {
        QTest::addColumn<std::optional<qint64>>("stored");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<qint64>("printed");
        QTest::addColumn<qint64>("afterAppData");
        QTest::newRow("first launch ever")
            << std::optional<qint64>() << false << qint64(1) << qint64(1);
        QTest::newRow("before onboarding")
            << std::optional<qint64>(1) << false << qint64(2) << qint64(1);
        QTest::newRow("after onboarding")
            << std::optional<qint64>(6) << true << qint64(7) << qint64(7);
    }

    void launchCountsAndOnboardingResets()
    {
        QFETCH(std::optional<qint64>, stored);
        QFETCH(bool, onboarded);
        QFETCH(qint64, printed);
        QFETCH(qint64, afterAppData);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.dat")));
        if (stored)
            defaults.setInteger(QStringLiteral("loadcount"), *stored);
        if (onboarded)
            defaults.setString(QStringLiteral("onboardPrefs"), QStringLiteral("%7B%7D"));

        ConsoleCapture console;
        AppDelegate delegate(defaults, m_serviceConfiguration);
        QVERIFY(delegate.applicationDidFinishLaunching());
        QCOMPARE(console.lines().at(0), QStringLiteral("loadcount: ") + QString::number(printed));
        QCOMPARE(console.lines().at(1), QStringLiteral("App Store build"));
        QCOMPARE(defaults.integer(QStringLiteral("loadcount")), printed);
        QVERIFY(BackendClient::isConfigured());
        QCOMPARE(LanguageSwitcher::shared().defaultLanguage(), QStringLiteral("en"));

        // Building AppData is what resets the count to 1 when onboarding is not done; with
        // onboarding done the launch count is kept.
        const AppData appData(Bundle::main(), defaults, UpscaleEndpoint{});
        QCOMPARE(defaults.integer(QStringLiteral("loadcount")), afterAppData);
        QCOMPARE(appData.showOnboardingLegacy(), !onboarded);

        // The fetch was started, not waited for; it ends by itself.
        QTRY_VERIFY_WITH_TIMEOUT(
            console.lines().contains(QStringLiteral("Remote Config fetched and activated!")),
            10000);
    }

    void backendIsConfiguredOnlyOnce()
    {
        QVERIFY(BackendClient::isConfigured());
        // A second configure returns false and leaves the remote config address from the first one
        // in place.
        QVERIFY(!BackendClient::configure(m_serviceConfiguration));
        QCOMPARE(RemoteConfig::shared().documentAddress().path(),
                 QStringLiteral("/remote-config.json"));
    }
};

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
