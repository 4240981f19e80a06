/*
 * Tests SignUpHandler's Google and Apple sign-ins end to end against the identity-provider peer
 * and a document-database peer. The checks cover what lands in the user defaults, the process-wide
 * SignInValues, the users collection, the console and the page host. init clears SignInValues and
 * builds a Bed on a newly numbered database, and cleanup destroys it, so every test starts with no
 * stored values and no documents. Tests that need another database or bundle re-emplace the Bed.
 * Each test sets the provider's scenario, starts a sign-in on a RecordingPageHost and polls for
 * the console lines, scripts and alerts that the sign-in should end in.
 */
#include "AppleIDProvider.h"
#include "Bundle.h"
#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"
#include "FirestoreTaskHandler.h"
#include "GoogleSignIn.h"
#include "IdentityProviderPeer.h"
#include "RecordingPageHost.h"
#include "SignUpHandler.h"
#include "TestBed.h"

#include <QJsonObject>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The script a completed Apple sign-in runs on the page; the query-error path runs it a second
// time.
const QString click = u"document.querySelector(\"#launchScreenBtn\").click()"_s;
const QString written = u"Document successfully written!"_s;
const QString ana = u"ana@example.com"_s;

QJsonObject appleId(const QString &sub)
{
    // The ID token carries an e-mail address every time; it must never count.
    return {{u"sub"_s, sub}, {u"email"_s, u"relay@apple.example"_s}};
}

// Builds the user object Apple sends only on a first authorization; without a first name there is
// no name object at all.
QJsonObject appleUser(const std::optional<QString> &firstName, const QString &email)
{
    QJsonObject user{{u"email"_s, email}};
    if (firstName)
        user.insert(u"name"_s,
                    QJsonObject{{u"firstName"_s, *firstName}, {u"lastName"_s, u"Bell"_s}});
    return user;
}

} // namespace

class TestSignUpHandler : public QObject {
    Q_OBJECT

    DocumentDatabasePeer m_databasePeer;
    IdentityProviderPeer m_providerPeer;
    // Grows with each freshDatabase call, so no test sees documents written by another.
    int m_databaseNumber = 0;

    // Everything one sign-in needs, on fresh storage and a fresh database.
    struct Bed : StorageBed {
        // Members are built in declaration order and later ones take earlier ones by reference, so
        // agent, database and bundle must stay declared before documents, google, apple and
        // handler.
        Bed(const QUrl &databaseAddress, const OAuthProvider &provider, const QUrl &userinfo,
            std::optional<QString> bundleIdentifier = u"app.quellmark.main"_s)
            : database(databaseAddress),
              bundle(std::move(bundleIdentifier),
                     QVariantMap{{u"CFBundleDisplayName"_s, u"Brisvale"_s}}),
              documents(database, bundle, defaults), google(provider, userinfo, agent),
              apple(provider, agent), handler(google, apple, documents, defaults, bundle)
        {}
        // This agent follows the provider's pages itself, so a sign-in completes without a real
        // browser.
        OpenInBrowser agent = followingUserAgent();
        DocumentDatabase database;
        Bundle bundle;
        FirestoreTaskHandler documents;
        GoogleSignIn google;
        AppleIDProvider apple;
        SignUpHandler handler;

        QStringList users() { return documents.collectionReference(CollectionKind::users); }
        // Returns the data only when exactly one document matches; none, several or a query error
        // all give nullopt.
        std::optional<QVariantMap> document(const QString &field, const QString &value)
        {
            auto found = QCoro::waitFor(database.documentsWhere(users(), field, value));
            const auto *documents = std::get_if<QList<StoredDocument>>(&found);
            if (!documents || documents->size() != 1)
                return std::nullopt;
            return documents->first().data;
        }
    };
    std::optional<Bed> m_bed;

    QUrl freshDatabase()
    {
        return QUrl(m_databasePeer.address().toString() + u"/signin%1"_s.arg(++m_databaseNumber));
    }
    OAuthProvider provider() const
    {
        OAuthProvider settings = m_providerPeer.provider(u"brisvale-client"_s);
        // Kept short so that aSecondSignInWhileOneRunsIsRefused sees the first sign-in time out
        // within its 6000 ms wait.
        settings.timeout = 3s;
        return settings;
    }
    // Reads from the current Bed's defaults, so it is only valid while m_bed holds a Bed.
    std::optional<QString> stored(const QString &key) { return m_bed->defaults.string(key); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_databasePeer.isRunning(), qPrintable(m_databasePeer.error()));
        QVERIFY2(m_providerPeer.isRunning(), qPrintable(m_providerPeer.error()));
    }
    void init()
    {
        SignInValues::process() = {};
        m_bed.emplace(freshDatabase(), provider(), m_providerPeer.userinfoUrl());
    }
    void cleanup() { m_bed.reset(); }

    void googleSignIn_data()
    {
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<std::optional<QString>>("userImage");
        QTest::addColumn<bool>("documentWritten");

        QTest::newRow("with picture")
            << scenarioPerson(u"g-1"_s, ana)
            << std::optional(u"https://pictures.example/a/ana=s200-c"_s) << true;
        // With the picture removed from the account, the sign-in must clear the old userImage the
        // test writes first.
        QJsonObject withoutPicture = scenarioPerson(u"g-1"_s, ana);
        withoutPicture.remove(u"picture"_s);
        QTest::newRow("no picture clears userImage")
            << withoutPicture << std::optional<QString>() << true;
        // Without an e-mail address the Google id is still stored, but no name, e-mail or document
        // follows.
        QJsonObject withoutEmail = scenarioPerson(u"g-1"_s, ana);
        withoutEmail.remove(u"email"_s);
        QTest::newRow("no e-mail writes no document")
            << withoutEmail << std::optional<QString>() << false;
    }

    // The account's fields go to the process, the user defaults and the document; the page is
    // not told anything.
    void googleSignIn()
    {
        QFETCH(QJsonObject, account);
        QFETCH(std::optional<QString>, userImage);
        QFETCH(bool, documentWritten);
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, account}}));
        // A stale image that each row's outcome must either replace or remove.
        m_bed->defaults.setString(u"userImage"_s, u"https://pictures.example/old"_s);
        ConsoleCapture console;
        RecordingPageHost host;

        m_bed->handler.startSignInWithGoogle(host);
        // googleUserId is stored in every row, so it marks the sign-in as done before the other
        // checks run.
        QTRY_COMPARE(stored(u"googleUserId"_s), std::optional(u"g-1"_s));
        QCOMPARE(stored(u"userImage"_s), userImage);
        QCOMPARE(SignInValues::process().userImage, userImage);
        if (documentWritten) {
            QTRY_COMPARE(console.lines(), QStringList{written});
            QCOMPARE(stored(u"userName"_s), std::optional(u"Ana Bell"_s));
            QCOMPARE(stored(u"userEmail"_s), std::optional(ana));
            QCOMPARE(m_bed->document(u"uniqueId_g"_s, u"g-1"_s),
                     std::optional(QVariantMap{{u"userName"_s, u"Ana Bell"_s},
                                               {u"userImage"_s, userImage.value_or(QString())},
                                               {u"userEmail"_s, ana},
                                               {u"uniqueId_g"_s, u"g-1"_s}}));
        } else {
            QCOMPARE(stored(u"userName"_s), std::nullopt);
            QCOMPARE(stored(u"userEmail"_s), std::nullopt);
            // Waits so that a late document write would still show up in the console.
            QTest::qWait(300);
            QCOMPARE(console.lines(), QStringList());
            QCOMPARE(m_bed->document(u"uniqueId_g"_s, u"g-1"_s), std::nullopt);
        }
        QCOMPARE(host.scripts, QStringList());
        QCOMPARE(host.alerts, QStringList());
    }

    void aLaterGoogleSignInUpdatesAndKeepsTheAppleId()
    {
        // A document keyed by the e-mail address, as an earlier Apple sign-in would have left it.
        QCOMPARE(
            QCoro::waitFor(m_bed->database.setDocument(
                m_bed->users() << ana,
                {{u"userName"_s, u"Ana"_s}, {u"userEmail"_s, ana}, {u"uniqueId"_s, u"apple-1"_s}})),
            std::nullopt);
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, scenarioPerson(u"g-1"_s, ana)}}));
        ConsoleCapture console;
        RecordingPageHost host;
        m_bed->handler.startSignInWithGoogle(host);
        QTRY_COMPARE(console.lines(), QStringList{written});
        // The Google sign-in finds that document by e-mail, overwrites the name and image, adds
        // uniqueId_g and keeps uniqueId.
        QCOMPARE(
            m_bed->document(u"uniqueId"_s, u"apple-1"_s),
            std::optional(QVariantMap{{u"userName"_s, u"Ana Bell"_s},
                                      {u"userImage"_s, u"https://pictures.example/a/ana=s200-c"_s},
                                      {u"userEmail"_s, ana},
                                      {u"uniqueId_g"_s, u"g-1"_s},
                                      {u"uniqueId"_s, u"apple-1"_s}}));
    }

    void aBundleWithoutIdentifierWritesUnderOneSpace()
    {
        // Rebuilds the Bed with no bundle identifier.
        m_bed.emplace(freshDatabase(), provider(), m_providerPeer.userinfoUrl(), std::nullopt);
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, scenarioPerson(u"g-1"_s, ana)}}));
        ConsoleCapture console;
        RecordingPageHost host;
        m_bed->handler.startSignInWithGoogle(host);
        QTRY_COMPARE(console.lines(), QStringList{written});
        // The missing identifier becomes a single space as the middle segment of the collection
        // path.
        QCOMPARE(m_bed->users(), (QStringList{u"apps"_s, u" "_s, u"users"_s}));
        QVERIFY(m_bed->document(u"uniqueId_g"_s, u"g-1"_s).has_value());
    }

    // A failed sign-in prints why and leaves what an earlier one stored.
    void aFailedGoogleSignInKeepsEverything()
    {
        // The provider refuses, so the handler gets an access_denied error instead of a code.
        QVERIFY(m_providerPeer.setScenario({{u"refuseAuthorization"_s, true}}));
        m_bed->defaults.setString(u"userName"_s, u"Earlier"_s);
        SignInValues::process().userName = u"Earlier"_s;
        ConsoleCapture console;
        RecordingPageHost host;
        m_bed->handler.startSignInWithGoogle(host);
        QTRY_COMPARE(console.lines().size(), 1);
        QCOMPARE(console.lines().first(),
                 u"The sign-in was refused: access_denied (The person refused the sign-in)"_s);
        QCOMPARE(stored(u"userName"_s), std::optional(u"Earlier"_s));
        QCOMPARE(SignInValues::process().userName, std::optional(u"Earlier"_s));
    }

    void aFirstAppleSignInWritesItsFieldsAndMovesThePageOn_data()
    {
        QTest::addColumn<std::optional<QString>>("firstName");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("fullNameDescription");

        QTest::newRow("with name") << std::optional(u"Ana"_s) << u"Ana Bell"_s
                                   << u"Optional(givenName: Ana familyName: Bell )"_s;
        // Without a name object the stored userName is a lone space and the full name prints as
        // nil.
        QTest::newRow("Apple ID without name") << std::optional<QString>() << u" "_s << u"nil"_s;
    }

    void aFirstAppleSignInWritesItsFieldsAndMovesThePageOn()
    {
        QFETCH(std::optional<QString>, firstName);
        QFETCH(QString, userName);
        QFETCH(QString, fullNameDescription);
        // The e-mail must come from the user object, never from the ID token's relay address.
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, appleId(u"apple-1"_s)},
                                            {u"authorizationUser"_s, appleUser(firstName, ana)}}));
        // A first Apple sign-in must remove this image, since Apple supplies none.
        m_bed->defaults.setString(u"userImage"_s, u"https://pictures.example/old"_s);
        ConsoleCapture console;
        RecordingPageHost host;

        m_bed->handler.startSignInWithApple(host);
        QTRY_COMPARE(console.lines().size(), 2);
        QCOMPARE(console.lines(),
                 (QStringList{u"User id is apple-1 \n Full Name is "_s + fullNameDescription +
                                  u" \n Email id is Optional(\"ana@example.com\")"_s,
                              written}));
        QCOMPARE(host.scripts, QStringList{click});
        QCOMPARE(host.alerts, QStringList());
        QCOMPARE(stored(u"appleUserId"_s), std::optional(u"apple-1"_s));
        QCOMPARE(stored(u"userName"_s), std::optional(userName));
        QCOMPARE(stored(u"userEmail"_s), std::optional(ana));
        QCOMPARE(stored(u"userImage"_s), std::nullopt);
        QCOMPARE(m_bed->document(u"uniqueId"_s, u"apple-1"_s),
                 std::optional(QVariantMap{{u"userName"_s, userName},
                                           {u"userEmail"_s, ana},
                                           {u"uniqueId"_s, u"apple-1"_s}}));
    }

    // Without the e-mail address the user document is looked up by the Apple ID.
    void aLaterAppleSignInQueriesByTheAppleId_data()
    {
        QTest::addColumn<QVariantMap>("storedDocument");
        QTest::addColumn<QStringList>("documentLines");
        QTest::addColumn<std::optional<QString>>("userName");
        QTest::addColumn<std::optional<QString>>("userEmail");
        QTest::addColumn<std::optional<QString>>("userImage");

        // The matching document is printed as its e-mail followed by its fields sorted by key, and
        // its values replace the sign-in's; the document has no image, and the expected image is a
        // single space.
        QTest::newRow("document of this Apple ID")
            << QVariantMap{{u"userName"_s, u"Ana Bell"_s},
                           {u"userEmail"_s, ana},
                           {u"uniqueId"_s, u"apple-1"_s}}
            << QStringList{ana + u" => [\"uniqueId\": \"apple-1\", \"userEmail\": "
                                 u"\"ana@example.com\", \"userName\": \"Ana Bell\"]"_s}
            << std::optional(u"Ana Bell"_s) << std::optional(ana) << std::optional(u" "_s);
        // Without a document the values stay the sign-in's own, and nothing is stored for them.
        QTest::newRow("no matching document")
            << QVariantMap() << QStringList() << std::optional(u" "_s) << std::optional<QString>()
            << std::optional<QString>();
        // The query looks only at uniqueId, so an Apple id stored under uniqueId_g does not match.
        QTest::newRow("Google-written document is not found")
            << QVariantMap{{u"userName"_s, u"Ana Bell"_s},
                           {u"userEmail"_s, ana},
                           {u"uniqueId_g"_s, u"apple-1"_s}}
            << QStringList() << std::optional(u" "_s) << std::optional<QString>()
            << std::optional<QString>();
    }

    void aLaterAppleSignInQueriesByTheAppleId()
    {
        QFETCH(QVariantMap, storedDocument);
        QFETCH(QStringList, documentLines);
        if (!storedDocument.isEmpty())
            QCOMPARE(
                QCoro::waitFor(m_bed->database.setDocument(m_bed->users() << ana, storedDocument)),
                std::nullopt);
        // Set beforehand so the test can tell which rows overwrite the defaults and which leave
        // them alone.
        for (const QString &key : {u"userName"_s, u"userEmail"_s, u"userImage"_s})
            m_bed->defaults.setString(key, u"kept from earlier"_s);
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, appleId(u"apple-1"_s)}}));
        ConsoleCapture console;
        RecordingPageHost host;

        m_bed->handler.startSignInWithApple(host);
        QTRY_COMPARE(stored(u"appleUserId"_s), std::optional(u"apple-1"_s));
        QTRY_COMPARE(host.scripts, QStringList{click});
        // Gives the document query time to answer before the exact console comparison.
        QTest::qWait(500); // the query's answer
        const QStringList expected =
            QStringList{u"User id is apple-1 \n Full Name is nil \n Email id is nil"_s} +
            documentLines;
        QCOMPARE(console.lines(), expected);
        // Still one click after the wait, whether or not a document was found.
        QCOMPARE(host.scripts, QStringList{click});

        QFETCH(std::optional<QString>, userName);
        QFETCH(std::optional<QString>, userEmail);
        QFETCH(std::optional<QString>, userImage);
        const SignInValues &values = SignInValues::process();
        QCOMPARE(values.userName, userName);
        QCOMPARE(values.userEmail, userEmail);
        QCOMPARE(values.userImage, userImage);
        const bool found = !documentLines.isEmpty();
        // When a document was found the defaults follow it; otherwise they keep the earlier text.
        QCOMPARE(stored(u"userName"_s), found ? userName : u"kept from earlier"_s);
        QCOMPARE(stored(u"userEmail"_s), found ? userEmail : u"kept from earlier"_s);
        QCOMPARE(stored(u"userImage"_s), found ? userImage : u"kept from earlier"_s);
    }

    void aQueryErrorClicksTwiceAndPrintsIt()
    {
        DocumentDatabasePeer downPeer;
        QVERIFY(downPeer.isRunning());
        // The Bed points at a peer that is stopped right afterwards, so the document query fails.
        m_bed.emplace(QUrl(downPeer.address().toString() + u"/down"_s), provider(),
                      m_providerPeer.userinfoUrl());
        downPeer.stop();
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, appleId(u"apple-1"_s)}}));
        ConsoleCapture console;
        RecordingPageHost host;

        m_bed->handler.startSignInWithApple(host);
        QTRY_COMPARE(console.lines().size(), 2);
        QVERIFY2(console.lines().at(1).startsWith(u"Error getting documents: "_s),
                 qPrintable(console.lines().at(1)));
        // The error path clicks once more after the sign-in's own click, which makes two.
        QCOMPARE(host.scripts, (QStringList{click, click}));
        QCOMPARE(SignInValues::process().userEmail, std::nullopt);
    }

    void credentialStatesThatEndInAnAlert_data()
    {
        QTest::addColumn<bool>("grantRevoked"); // else: no grant for that user at all
        QTest::addColumn<QString>("alert");

        QTest::newRow("revoked") << true
                                 << u"Brisvale | The Apple ID credential is revoked. | OK"_s;
        QTest::newRow("not found")
            << false << u"Brisvale | Login In failed. Please try again | OK"_s;
    }

    void credentialStatesThatEndInAnAlert()
    {
        QFETCH(bool, grantRevoked);
        RecordingPageHost host;
        ConsoleCapture console;
        if (grantRevoked) {
            QVERIFY(m_providerPeer.setScenario({{u"person"_s, appleId(u"apple-1"_s)},
                                                {u"authorizationUser"_s, appleUser(u"Ana"_s, ana)},
                                                {u"revokeGrant"_s, true}}));
            m_bed->handler.startSignInWithApple(host);
        } else {
            // Checks the state of an Apple user for whom the provider has no grant, without
            // running a sign-in.
            m_bed->handler.checkAppleCredentialState({u"apple-unknown"_s, std::nullopt, ana},
                                                     PageHostReference(host));
        }
        // The alert is the display name, the message and the button, joined by " | ".
        QTRY_COMPARE(host.alerts.size(), 1);
        QTEST(host.alerts.first(), "alert");
        QCOMPARE(host.scripts, QStringList());
        QCOMPARE(console.lines(), QStringList());
        // Neither failure stores an Apple user id.
        QCOMPARE(stored(u"appleUserId"_s), std::nullopt);
    }

    // A page closed while the sign-in runs is not touched; everything else still happens.
    void aClosedPageIsLeftAlone_data()
    {
        QTest::addColumn<bool>("hostGone"); // else only its web view is gone
        QTest::addColumn<bool>("revoked");
        QTest::addColumn<QStringList>("lines");

        const QString authorized =
            u"User id is apple-1 \n Full Name is Optional(givenName: Ana familyName: Bell ) \n "
            u"Email id is Optional(\"ana@example.com\")"_s;
        QTest::newRow("page closed, sign-in completes")
            << true << false << QStringList{authorized, written};
        QTest::newRow("web view gone, sign-in completes")
            << false << false << QStringList{authorized, written};
        // With the page closed, the revoked-credential alert is printed to the console instead of
        // shown.
        QTest::newRow("page closed, credential revoked")
            << true << true
            << QStringList{u"Alert not shown, its page is closed: The Apple ID credential is "
                           u"revoked."_s};
    }

    void aClosedPageIsLeftAlone()
    {
        QFETCH(bool, hostGone);
        QFETCH(bool, revoked);
        QVERIFY(m_providerPeer.setScenario({{u"person"_s, appleId(u"apple-1"_s)},
                                            {u"authorizationUser"_s, appleUser(u"Ana"_s, ana)},
                                            {u"revokeGrant"_s, revoked}}));
        ConsoleCapture console;
        // Kept on the heap so the host can be destroyed while the sign-in is still running.
        auto host = std::make_unique<RecordingPageHost>();
        m_bed->handler.startSignInWithApple(*host);
        // hostGone destroys the page host right after the start; otherwise the host stays but its
        // web view is marked gone.
        if (hostGone)
            host.reset();
        else
            host->webViewExists = false;
        QFETCH(QStringList, lines);
        QTRY_COMPARE(console.lines(), lines);
        if (host) {
            QCOMPARE(host->scripts, QStringList());
            QCOMPARE(host->alerts, QStringList());
        }
        // A revoked credential writes nothing, so storage is checked only when the sign-in
        // completes.
        if (!revoked) {
            QCOMPARE(stored(u"userEmail"_s), std::optional(ana));
            QVERIFY(m_bed->document(u"uniqueId"_s, u"apple-1"_s).has_value());
        }
    }

    // One sign-in at a time: the second ends through its own failure path, the first runs on.
    void aSecondSignInWhileOneRunsIsRefused()
    {
        ConsoleCapture console;
        RecordingPageHost host;
        // The first waits for a browser that never answers.
        GoogleSignIn neverAnswered(provider(), m_providerPeer.userinfoUrl(), silentUserAgent());
        // A second SignUpHandler that shares apple, documents, defaults and bundle with m_bed's
        // handler, so the refusal below must work across handler objects.
        SignUpHandler first(neverAnswered, m_bed->apple, m_bed->documents, m_bed->defaults,
                            m_bed->bundle);
        first.startSignInWithGoogle(host);
        // Started while the first sign-in still runs, so this Apple sign-in must be refused at
        // once.
        m_bed->handler.startSignInWithApple(host);
        QTRY_COMPARE(console.lines(), QStringList{u"Another sign-in is already running"_s});
        // The first sign-in ends on its own once the 3 s provider timeout runs out, well within
        // the 6000 ms wait.
        QTRY_COMPARE_WITH_TIMEOUT(console.lines(),
                                  (QStringList{u"Another sign-in is already running"_s,
                                               u"The sign-in got no answer in time and was "
                                               u"stopped"_s}),
                                  6000);
        // Neither the refused sign-in nor the timed-out one touches the page.
        QCOMPARE(host.scripts, QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSignUpHandler)
#include "tst_signuphandler.moc"
