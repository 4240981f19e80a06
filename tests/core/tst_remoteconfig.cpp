/*
 * Exercises RemoteConfig against a local UpscaleServer: the first fetch, revalidation of a stored
 * document, the minimum fetch interval, failed fetches, and the console lines RemoteConfigHandler
 * prints. Before each test, init starts a fresh server. Most tests build a RemoteConfig on a
 * UserDefaults file in a temporary directory, point it at the server's document address, and drive
 * fetchAndActivate through the blocking fetch helper. Resetting m_server partway through a test
 * makes the address unreachable, so every failure path runs without any network beyond localhost.
 */
#include "RemoteConfig.h"
#include "RemoteConfigHandler.h"
#include "TestSupport.h"
#include "UpscaleServer.h"
#include "UserDefaults.h"

#include <QTest>

using Status = RemoteConfig::FetchStatus;

class TestRemoteConfig : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home; // before any use of the app's own store
    // Recreated by init for every test and reset inside a test to take the service away;
    // documentAddress dereferences it, so the address must be taken before any reset.
    std::unique_ptr<UpscaleServer> m_server;

    QUrl documentAddress() const
    {
        return QUrl(m_server->baseAddress() + QStringLiteral("/remote-config.json"));
    }

    // Turns the callback API into a blocking call: the callback writes into outcome by reference,
    // so it has to run before this helper returns, which the event-loop polling below ensures.
    static std::pair<Status, std::optional<Error>> fetch(RemoteConfig &config)
    {
        std::optional<std::pair<Status, std::optional<Error>>> outcome;
        config.fetchAndActivate([&](Status status, const std::optional<Error> &error) {
            outcome = {status, error};
        });
        // QTRY_VERIFY_WITH_TIMEOUT returns from the function it sits in, which must return void;
        // the immediately invoked lambda gives it one, polls the event loop for up to 10 s and
        // records a failure if the callback never ran.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000); }();
        // Reached with no outcome only after a timeout has already failed the test; Error with no
        // error value keeps callers' comparisons well-formed.
        return outcome.value_or(std::pair{Status::Error, std::nullopt});
    }

private slots:
    void init()
    {
        m_server = std::make_unique<UpscaleServer>();
        // A zero result fails the test here, before any document address is built from the server.
        QVERIFY(m_server->listen() != 0);
    }

    void fetchesThenRevalidatesTheStoredDocument()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.dat")));
        RemoteConfig config(defaults);
        config.setDocumentAddress(documentAddress());
        // A zero minimum interval sends every fetch to the service, so the second fetch below
        // really asks and gets its ETag answer.
        config.setSettings({std::chrono::seconds(0)});
        m_server->setRemoteConfig("{\"banner\":\"one\"}");

        QCOMPARE(fetch(config).first, Status::Fetched);
        QCOMPARE(config.activeValues().value(QStringLiteral("banner")).toString(),
                 QStringLiteral("one"));
        // Unchanged on the service: its ETag matches, nothing is sent again.
        QCOMPARE(fetch(config).first, Status::UsedEarlierData);
        QCOMPARE(config.activeValues().value(QStringLiteral("banner")).toString(),
                 QStringLiteral("one"));
        m_server->setRemoteConfig("{\"banner\":\"two\"}");
        QCOMPARE(fetch(config).first, Status::Fetched);
        QCOMPARE(config.activeValues().value(QStringLiteral("banner")).toString(),
                 QStringLiteral("two"));

        // The next launch starts with what was activated last.
        RemoteConfig relaunched(defaults);
        QCOMPARE(relaunched.activeValues().value(QStringLiteral("banner")).toString(),
                 QStringLiteral("two"));
    }

    void minimumIntervalServesTheStoredDocumentWithoutAsking()
    {
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.dat")));
        RemoteConfig config(defaults);
        config.setDocumentAddress(documentAddress());
        // With an hour's minimum interval, the second fetch comes well inside the window and must
        // not contact the service at all.
        config.setSettings({std::chrono::hours(1)});
        QCOMPARE(fetch(config).first, Status::Fetched);
        // Taking the server away proves that UsedEarlierData comes from the stored document and
        // not from a reply.
        m_server.reset(); // nothing to ask now
        QCOMPARE(fetch(config).first, Status::UsedEarlierData);
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QString>("descriptionContains");
        // An empty expected substring matches any description, so this row checks only that an
        // error is reported.
        QTest::newRow("service unreachable") << QByteArray("{}") << false << QString();
        // A null document leaves the server with nothing to serve at the address.
        QTest::newRow("no document (404)") << QByteArray() << true << QStringLiteral("status 404");
        // The body arrives with a 200 status and parses as JSON, but an array is not the object
        // the config expects.
        QTest::newRow("document not a JSON object")
            << QByteArray("[1,2]") << true << QStringLiteral("status 200");
    }

    void failures()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, serverUp);
        QFETCH(QString, descriptionContains);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.dat")));
        RemoteConfig config(defaults);
        config.setDocumentAddress(documentAddress());
        config.setSettings({std::chrono::seconds(0)});
        m_server->setRemoteConfig(document);
        // Reset after setRemoteConfig and documentAddress, both of which dereference the server.
        if (!serverUp)
            m_server.reset();
        const auto [status, error] = fetch(config);
        QCOMPARE(status, Status::Error);
        QVERIFY(error.has_value());
        QVERIFY2(error->localizedDescription.contains(descriptionContains),
                 qPrintable(error->localizedDescription));
        // A fresh defaults file holds nothing, so a failed fetch must leave no values active.
        QVERIFY(config.activeValues().isEmpty());
    }

    void handlerPrintsEachOutcome_data()
    {
        QTest::addColumn<bool>("serverUp");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fetched") << true
                                 << QStringList{
                                        QStringLiteral("App Store build"),
                                        QStringLiteral("Remote Config fetched and activated!")};
        QTest::newRow("error") << false
                               << QStringList{QStringLiteral("App Store build"),
                                              QStringLiteral("Remote Config not fetched"),
                                              QStringLiteral("Error: ")};
    }

    void handlerPrintsEachOutcome()
    {
        QFETCH(bool, serverUp);
        QFETCH(QStringList, lines);
        // The handler is a shared singleton kept across rows, so its address is repointed at this
        // row's new server each time.
        RemoteConfigHandler::shared().remoteConfig.setDocumentAddress(documentAddress());
        if (!serverUp)
            m_server.reset();
        ConsoleCapture console;
        RemoteConfigHandler::shared().fetchRemoteConfig();
        // Only the first line exists straight after the call, which shows fetchRemoteConfig
        // returns before the fetch completes.
        QCOMPARE(console.lines(), QStringList{lines.first()}); // the fetch is not waited for
        QTRY_COMPARE_WITH_TIMEOUT(console.lines().size(), lines.size(), 10000);
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(console.lines().at(i).startsWith(lines.at(i)),
                     qPrintable(console.lines().at(i)));
        // The error line has to carry a description after the "Error: " prefix, not just the
        // prefix alone.
        if (!serverUp)
            QVERIFY(console.lines().last().size() > lines.last().size());
    }
};

QTEST_MAIN(TestRemoteConfig)
#include "tst_remoteconfig.moc"
