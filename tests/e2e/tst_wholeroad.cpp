#include "BrisvaleApp.h"
#include "DocumentDatabasePeer.h"
#include "IdentityProviderPeer.h"
#include "TestSupport.h"
#include "UpscaleServer.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "WholeRoadPhases.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Each launch of the app runs in a process of its own, started from this test as a person would
// start the app: same launch sequence, same window, a fresh process for the relaunch.
class TestWholeRoad : public QObject {
    Q_OBJECT

    QString m_program;

    // The result of one child process. Its exitCode stays -1 when the process crashed or was
    // killed, and lines holds its non-empty stdout lines.
    struct Launch {
        int exitCode = -1;
        QStringList lines;
        QStringList errorLines; // what it wrote to standard error, passed on to the test's
    };

    // Points HOME and both XDG directories into `home`, so each test starts with an empty store
    // and launches that share `home` share their settings. Each entry of extraEnvironment has the
    // form "NAME=value".
    Launch launch(const QString &phase, const QTemporaryDir &home, const QString &serviceAddress,
                  const QStringList &extraEnvironment = {})
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("BRISVALE_UPSCALE_HOST"), serviceAddress);
        environment.insert(QStringLiteral("BRISVALE_PICK_FILE"),
                           home.filePath(QStringLiteral("photo.jpg")));
        environment.insert(QStringLiteral("BRISVALE_PHOTO_ACCESS"), QStringLiteral("authorized"));
        // The name is everything before the first '=', and the value is everything after it. For
        // example, "A=b=c" sets A to "b=c".
        for (const QString &assignment : extraEnvironment)
            environment.insert(assignment.section(QLatin1Char('='), 0, 0),
                               assignment.section(QLatin1Char('='), 1));
        app.setProcessEnvironment(environment);
        // The child gets "--phase NAME", which sends main into runPhase instead of the test
        // runner.
        app.start(m_program, {QStringLiteral("--phase"), phase});
        // The service runs in this process, so its event loop must turn while the app works.
        if (!QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 180000)) {
            // A launch still running after 180 seconds is killed. The kill ends it abnormally, so
            // exitStatus is not NormalExit and exitCode becomes -1.
            app.kill();
            app.waitForFinished();
        }
        // Standard error is echoed to this process's stderr so it shows in the test log. It is
        // also kept as lines so tests can filter for unwanted warnings.
        const QByteArray errors = app.readAllStandardError();
        fputs(errors.constData(), stderr);
        Launch result{app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1,
                      QString::fromUtf8(app.readAllStandardOutput())
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                      QString::fromUtf8(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
        // On failure the child's stdout is logged to show how far its phase got.
        if (result.exitCode != 0)
            qWarning().noquote() << result.lines.join(QLatin1Char('\n'));
        return result;
    }

    // What the launches left in the app's store.
    static std::optional<QString> storedOnboardPrefs(const QTemporaryDir &home)
    {
        // The store lives under "data", the XDG_DATA_HOME that launch sets. A key that was never
        // written gives std::nullopt, which the skip test relies on.
        UserDefaults defaults(home.filePath(QStringLiteral("data/Brisvale/UserDefaults.dat")));
        return defaults.string(UserDefaultsKeys::onboardPrefs);
    }

    // The documents of the database at `address`, by their ids.
    static QJsonObject storedDocuments(const QString &address)
    {
        // The request is _all_docs with include_docs=true, so each row carries "id" and "doc". A
        // reply not finished within 10 seconds gives an empty object, and so does unparsable JSON,
        // because the rows array is then empty.
        QNetworkAccessManager network;
        // The reply is declared after the manager, so it is destroyed before the manager.
        std::unique_ptr<QNetworkReply> reply(network.get(
            QNetworkRequest(QUrl(address + QStringLiteral("/_all_docs?include_docs=true")))));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
            return {};
        QJsonObject documents;
        const QJsonArray rows = QJsonDocument::fromJson(reply->readAll())
                                    .object()
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue &row : rows)
            documents.insert(row[QStringLiteral("id")].toString(), row[QStringLiteral("doc")]);
        return documents;
    }

    // A stand-in for the person's web browser: it asks for the authorization page and follows
    // the provider's redirect back to the app, as a browser does once the person has said yes.
    static QString writeBrowser(const QTemporaryDir &home)
    {
        // Returns an empty path if the script cannot be written, and the caller checks for that.
        const QString path = home.filePath(QStringLiteral("browser.sh"));
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        // curl with --location follows every redirect, including the provider's final one back to
        // the app. The page bodies are discarded.
        script.write(
            "#!/bin/sh\nexec curl --silent --show-error --location --output /dev/null \"$1\"\n");
        // Owner-executable, so the app can run it as its BROWSER.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static void writePhoto(const QTemporaryDir &home)
    {
        // This is the file BRISVALE_PICK_FILE names, so picking a photo in the app returns this
        // 1600×1200 JPEG.
        QVERIFY(
            makeTestImage(1600, 1200).save(home.filePath(QStringLiteral("photo.jpg")), "JPEG", 95));
    }

private slots:
    // The test's own path, so every launch runs this same binary in its --phase role.
    void initTestCase() { m_program = QCoreApplication::applicationFilePath(); }

    void wholeRoadThenRelaunch()
    {
        QTemporaryDir home;
        writePhoto(home);
        UpscaleServer service;
        // listen returns the port, and 0 means it could not bind.
        QVERIFY(service.listen() != 0);

        const Launch first = launch(QStringLiteral("first"), home, service.baseAddress());
        QCOMPARE(first.exitCode, 0);
        // The app's first stdout line carries its launch count.
        QCOMPARE(first.lines.first(), QStringLiteral("loadcount: 1"));
        QVERIFY(first.lines.contains(QStringLiteral("showOnboardingLegacy true")));
        // Qt's own warnings about WebEngine's QML types, once the onboarding page shows, stay
        // off the console.
        QCOMPARE(first.errorLines.filter(QStringLiteral("QWebEngineCertificateError")),
                 QStringList());
        QCOMPARE(first.errorLines.filter(QStringLiteral("is neither a QObject")), QStringList());
        // The page's own answers, as its finishing link sent them.
        QCOMPARE(storedOnboardPrefs(home),
                 QStringLiteral(
                     "%7B%22subject%22%3A%22portraits%22%2C%22purpose%22%3A%22printing%22%7D"));
        QVERIFY(first.lines.contains(QStringLiteral("upscale button tapped")));
        QVERIFY(first.lines.contains(QStringLiteral("Image saved successfully to Photos")));
        // Takes the query up to the first '&'; for example, "scale=4&x=1" gives "scale=4".
        QCOMPARE(service.lastUpload()->url.query().section(QLatin1Char('&'), 0, 0),
                 QStringLiteral("scale=4"));
        // The upscaled result is saved under the temporary home, and exactly one file is expected
        // there.
        const QStringList saved =
            QDir(home.filePath(QStringLiteral("Pictures/Brisvale"))).entryList(QDir::Files);
        QCOMPARE(saved.size(), 1);

        // Same home and service as the first launch, so the relaunch reads what the first launch
        // stored.
        const Launch second = launch(QStringLiteral("relaunch"), home, service.baseAddress());
        QCOMPARE(second.exitCode, 0);
        // Onboarding is done now, so the launch count goes on from the first launch's 1.
        QCOMPARE(second.lines.first(), QStringLiteral("loadcount: 2"));
        QVERIFY(second.lines.contains(QStringLiteral("showOnboardingLegacy false")));
    }

    void skipWithBadDataLeavesOnboardingForTheNextLaunch()
    {
        QTemporaryDir home;
        UpscaleServer service;
        QVERIFY(service.listen() != 0);
        // Nothing was picked in this test, so no photo is written.
        const Launch skipped = launch(QStringLiteral("skip-bad-data"), home, service.baseAddress());
        QCOMPARE(skipped.exitCode, 0);
        // Skipping with bad data stores no answers, which is why the next launch shows onboarding
        // again.
        QCOMPARE(storedOnboardPrefs(home), std::nullopt);

        const Launch next = launch(QStringLiteral("onboarding-again"), home, service.baseAddress());
        QCOMPARE(next.exitCode, 0);
        QVERIFY(next.lines.contains(QStringLiteral("showOnboardingLegacy true")));
    }

    // The onboarding page's sign-in links, in the app on its first launch, against the local
    // identity provider and document database: each sign-in stores its user, and after the Apple
    // one the page moves on.
    void signInFromTheOnboardingPage()
    {
        QTemporaryDir home;
        DocumentDatabasePeer database;
        QVERIFY2(database.isRunning(), qPrintable(database.error()));
        IdentityProviderPeer provider;
        QVERIFY2(provider.isRunning(), qPrintable(provider.error()));
        // The Apple sign-in's first authorization brings the name and the e-mail with it.
        const QJsonObject scenario{
            {QStringLiteral("person"),
             scenarioPerson(QStringLiteral("e2e-sub"), QStringLiteral("ana.google@example.com"))},
            {QStringLiteral("authorizationUser"),
             QJsonObject{{QStringLiteral("email"), QStringLiteral("ana.apple@example.com")},
                         {QStringLiteral("name"),
                          QJsonObject{{QStringLiteral("firstName"), QStringLiteral("Ana")},
                                      {QStringLiteral("lastName"), QStringLiteral("Bell")}}}}}};
        QVERIFY(provider.setScenario(scenario));
        const QString browser = writeBrowser(home);
        QVERIFY(!browser.isEmpty());
        // The database name "brisvale" is appended to the server's address.
        const QString databaseAddress = database.address().toString() + QStringLiteral("/brisvale");

        // The upscale address is left empty because this phase does not upscale. BROWSER makes the
        // app open authorization pages with the curl script.
        const Launch run = launch(
            QStringLiteral("sign-in"), home, QString(),
            {QStringLiteral("BRISVALE_DATABASE_ADDRESS=") + databaseAddress,
             QStringLiteral("BRISVALE_IDENTITY_PROVIDER_ADDRESS=") + provider.address().toString(),
             QStringLiteral("BROWSER=") + browser});
        QCOMPARE(run.exitCode, 0);
        // One write for each sign-in: the Google user and the Apple user.
        QCOMPARE(run.lines.filter(QStringLiteral("Document successfully written!")).size(), 2);
        QVERIFY(run.lines.contains(
            QStringLiteral("injecting js - document.querySelector(\"#launchScreenBtn\").click()")));

        const QJsonObject documents = storedDocuments(databaseAddress);
        // Matches a document whose id ends in "/users/<email>". If none matches, it returns an
        // empty object, so the value comparisons below fail.
        const auto userDocument = [&](const QString &email) {
            for (auto it = documents.begin(); it != documents.end(); ++it)
                if (it.key().endsWith(QStringLiteral("/users/") + email))
                    return it.value().toObject();
            return QJsonObject();
        };
        const QJsonObject google = userDocument(QStringLiteral("ana.google@example.com"));
        QCOMPARE(google.value(QStringLiteral("uniqueId_g")).toString(), QStringLiteral("e2e-sub"));
        const QJsonObject apple = userDocument(QStringLiteral("ana.apple@example.com"));
        QCOMPARE(apple.value(QStringLiteral("uniqueId")).toString(), QStringLiteral("e2e-sub"));
        QCOMPARE(apple.value(QStringLiteral("userName")).toString(), QStringLiteral("Ana Bell"));
    }

    void failureRoads_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("service stopped: Unknown Error") << QStringLiteral("service-stopped");
        QTest::newRow("service slowed past the time-out: Server Busy")
            << QStringLiteral("service-slow");
    }

    void failureRoads()
    {
        QFETCH(QString, phase);
        QTemporaryDir home;
        writePhoto(home);
        // Held by a unique_ptr so the stopped case can destroy the service before the launch.
        std::unique_ptr<UpscaleServer> service = std::make_unique<UpscaleServer>();
        QVERIFY(service->listen() != 0);
        const QString address = service->baseAddress();
        QStringList environment;
        if (phase == QLatin1String("service-stopped")) {
            // The address was taken first, so the app is sent to a port where nothing listens any
            // more.
            service.reset();
        } else {
            // Each answer is delayed by 20 seconds while the app gives up after 1500 ms, so the
            // request times out.
            service->setMisbehaviour({Misbehaviour::Mode::Delay, std::chrono::seconds(20)});
            environment << QStringLiteral("BRISVALE_UPSCALE_TIMEOUT_MS=1500");
        }
        const Launch run = launch(phase, home, address, environment);
        QCOMPARE(run.exitCode, 0);
        // Both roads end in the same failure line, and the app still exits with 0.
        QVERIFY(run.lines.contains(QStringLiteral("debug: fetchUpscaledImage fail")));
    }
};

int main(int argc, char *argv[])
{
    // Started with --phase, this program is the app for one launch.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--phase") == 0) {
            const QString phase = QString::fromLocal8Bit(argv[i + 1]);
            BrisvaleApp app(argc, argv);
            return runPhase(phase, app);
        }
    }
    // The test runner needs only a core application. The app's own application object is made only
    // in child launches.
    QCoreApplication app(argc, argv);
    TestWholeRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholeroad.moc"
