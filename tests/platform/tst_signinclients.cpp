/*
 * Tests the sign-in clients against an IdentityProviderPeer, a local provider whose behaviour each
 * test sets through a JSON scenario: the person signed in, what the authorization carries, and
 * which step refuses. Browsers are functions given the authorization URL, picked by name for the
 * fault rows. Each coroutine is run to its end with QCoro::waitFor, and the outcome variant must
 * hold either the expected result or an Error whose code and description name the failure. The
 * fault test also searches the captured log and the error text for the client secret and for any
 * JWT.
 */
#include "AppleIDProvider.h"
#include "GoogleSignIn.h"
#include "IdentityProviderPeer.h"
#include "LogCapture.h"
#include "OAuthAuthorization.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QTcpServer>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A recognisable value, so that every printed line can be searched for it.
const QString secret = u"client-secret-never-printed"_s;

// The error's description when the outcome is one, for a failing check's message.
template <typename Outcome> QByteArray errorOf(const Outcome &outcome)
{
    // get_if gives null when the variant holds anything else, so a successful outcome yields "no
    // error".
    const auto *error = std::get_if<Error>(&outcome);
    return error ? error->localizedDescription.toUtf8() : QByteArray("no error");
}

// The browsers of the fault table, by name.
OpenInBrowser browserNamed(const QString &name, IdentityProviderPeer &peer)
{
    // Maps the agent column of the fault table to a browser; any name that matches nothing, such
    // as "none", reaches the last line.
    if (name == u"following"_s)
        return followingUserAgent();
    if (name == u"stops provider"_s)
        return followingUserAgent([&peer] { peer.stop(); });
    if (name == u"silent"_s)
        return silentUserAgent();
    return [](const QUrl &) { return false; }; // no browser at all
}

} // namespace

class TestSignInClients : public QObject {
    Q_OBJECT

    IdentityProviderPeer m_provider;

    // Settings for the shared peer, with the secret filled in and a 5 s timeout, longer than the
    // 1.5 s the fault rows use.
    OAuthProvider provider(const QString &clientId = u"google-client"_s)
    {
        OAuthProvider settings = m_provider.provider(clientId);
        settings.clientSecret = secret;
        settings.timeout = 5s;
        return settings;
    }

private slots:
    // Every test that uses m_provider needs it running; the peer's own error text becomes the
    // failure message.
    void initTestCase() { QVERIFY2(m_provider.isRunning(), qPrintable(m_provider.error())); }

    // With a picture, imageUrl(200) must give exactly the row's string; without one there is no
    // image, and without an e-mail claim there is no profile at all.
    void googleSignInReadsTheChosenPerson_data()
    {
        QTest::addColumn<QJsonObject>("claims");
        QTest::addColumn<std::optional<QString>>("picture");
        QTest::addColumn<bool>("hasProfile");

        QTest::newRow("with picture")
            << scenarioPerson(u"g-1"_s, u"ana@example.com"_s)
            << std::optional(u"https://pictures.example/a/ana=s200-c"_s) << true;
        QJsonObject withoutPicture = scenarioPerson(u"g-2"_s, u"bo@example.com"_s);
        withoutPicture.remove(u"picture"_s);
        QTest::newRow("no picture") << withoutPicture << std::optional<QString>() << true;
        QJsonObject withoutEmail = scenarioPerson(u"g-3"_s, QString());
        withoutEmail.remove(u"email"_s);
        QTest::newRow("no e-mail") << withoutEmail << std::optional<QString>() << false;
    }

    void googleSignInReadsTheChosenPerson()
    {
        QFETCH(QJsonObject, claims);
        QFETCH(std::optional<QString>, picture);
        QFETCH(bool, hasProfile);
        QVERIFY(m_provider.setScenario({{u"person"_s, claims}}));
        // The userinfo URL points at the peer, so the profile is read from the scenario's person.
        GoogleSignIn google(provider(), m_provider.userinfoUrl(), followingUserAgent());

        const auto signedIn = QCoro::waitFor(google.signIn());
        QVERIFY2(std::holds_alternative<GoogleUser>(signedIn), errorOf(signedIn).constData());
        const GoogleUser user = std::get<GoogleUser>(signedIn);
        // The user ID must equal the sub claim, which the first argument of scenarioPerson sets.
        QCOMPARE(user.userID, claims.value(u"sub"_s).toString());
        QCOMPARE(user.profile.has_value(), hasProfile);
        if (!hasProfile)
            return;
        // Every row expects the same name, so it comes from scenarioPerson and not from the row.
        QCOMPARE(user.profile->name, u"Ana Bell"_s);
        QCOMPARE(user.profile->email, claims.value(u"email"_s).toString());
        const std::optional<QUrl> image = user.profile->imageUrl(200);
        // Comparing as optional strings lets one check catch both a missing image and a wrong URL.
        QCOMPARE(image ? std::optional(image->toString()) : std::nullopt, picture);
    }

    // The name and e-mail count only when they come with the authorization, never from the ID
    // token, which carries the e-mail address every time.
    void appleCredentialTakesNameAndEmailFromTheAuthorizationOnly_data()
    {
        QTest::addColumn<QJsonObject>("authorizationUser");
        QTest::addColumn<std::optional<QString>>("givenName");
        QTest::addColumn<std::optional<QString>>("familyName");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<bool>("hasName");

        QTest::newRow("first authorization")
            << QJsonObject{{u"name"_s,
                            QJsonObject{{u"firstName"_s, u"Ana"_s}, {u"lastName"_s, u"Bell"_s}}},
                           {u"email"_s, u"ana@example.com"_s}}
            << std::optional(u"Ana"_s) << std::optional(u"Bell"_s)
            << std::optional(u"ana@example.com"_s) << true;
        // Only firstName is given, so fullName is present while familyName is absent.
        QTest::newRow("name with a space, e-mail with a plus")
            << QJsonObject{{u"name"_s, QJsonObject{{u"firstName"_s, u"Ana Maria"_s}}},
                           {u"email"_s, u"ana+apple@example.com"_s}}
            << std::optional(u"Ana Maria"_s) << std::optional<QString>()
            << std::optional(u"ana+apple@example.com"_s) << true;
        QTest::newRow("later authorization")
            << QJsonObject() << std::optional<QString>() << std::optional<QString>()
            << std::optional<QString>() << false;
        // An e-mail alone yields an e-mail but no fullName.
        QTest::newRow("e-mail without name")
            << QJsonObject{{u"email"_s, u"ana@example.com"_s}} << std::optional<QString>()
            << std::optional<QString>() << std::optional(u"ana@example.com"_s) << false;
    }

    void appleCredentialTakesNameAndEmailFromTheAuthorizationOnly()
    {
        QFETCH(QJsonObject, authorizationUser);
        QJsonObject scenario{{u"person"_s, scenarioPerson(u"apple-1"_s, u"token@example.com"_s)}};
        // An empty column means no authorizationUser key at all, as on a later authorization.
        if (!authorizationUser.isEmpty())
            scenario.insert(u"authorizationUser"_s, authorizationUser);
        QVERIFY(m_provider.setScenario(scenario));
        AppleIDProvider apple(provider(u"apple-client"_s), followingUserAgent());

        const auto authorized = QCoro::waitFor(apple.authorize());
        QVERIFY2(std::holds_alternative<AppleIDCredential>(authorized),
                 errorOf(authorized).constData());
        const AppleIDCredential credential = std::get<AppleIDCredential>(authorized);
        QCOMPARE(credential.user, u"apple-1"_s);
        // QTEST compares with the current row's column of that name.
        QTEST(credential.email, "email");
        QTEST(credential.fullName.has_value(), "hasName");
        if (credential.fullName) {
            QTEST(credential.fullName->givenName, "givenName");
            QTEST(credential.fullName->familyName, "familyName");
        }
    }

    // notFound is expected both when no sign-in happened and when the provider cannot be reached.
    void appleCredentialState_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QJsonObject>("scenarioAfterwards");
        QTest::addColumn<bool>("providerDown");
        QTest::addColumn<AppleIDCredentialState>("state");

        QTest::newRow("grant accepted")
            << true << QJsonObject() << false << AppleIDCredentialState::authorized;
        QTest::newRow("grant revoked") << true << QJsonObject{{u"revokeGrant"_s, true}} << false
                                       << AppleIDCredentialState::revoked;
        QTest::newRow("no grant for the user")
            << false << QJsonObject() << false << AppleIDCredentialState::notFound;
        QTest::newRow("provider down")
            << true << QJsonObject() << true << AppleIDCredentialState::notFound;
    }

    void appleCredentialState()
    {
        QFETCH(bool, signedIn);
        QFETCH(QJsonObject, scenarioAfterwards);
        QFETCH(bool, providerDown);
        // A separate peer per row: one row stops it, and m_provider must keep running for the
        // other tests.
        IdentityProviderPeer peer;
        QVERIFY(peer.isRunning());
        QVERIFY(
            peer.setScenario({{u"person"_s, scenarioPerson(u"apple-7"_s, u"a@example.com"_s)}}));
        AppleIDProvider apple(peer.provider(u"apple-client"_s), followingUserAgent());
        if (signedIn)
            QVERIFY(std::holds_alternative<AppleIDCredential>(QCoro::waitFor(apple.authorize())));
        // The scenario is replaced only after the sign-in, so a revokeGrant key affects just the
        // state query.
        QVERIFY(peer.setScenario(scenarioAfterwards));
        if (providerDown)
            peer.stop();
        // Asks about the user the scenario signed in; in the no-grant row authorize was never
        // called.
        QTEST(QCoro::waitFor(apple.credentialState(u"apple-7"_s)), "state");
    }

    // Each fault ends the attempt with an error that says what happened, and nothing secret is
    // printed on the way.
    void faultsEndTheAttempt_data()
    {
        // saying is a fragment that the error's description must contain, not its whole text.
        QTest::addColumn<QJsonObject>("scenario");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("saying");

        QTest::newRow("authorization refused")
            << QJsonObject{{u"refuseAuthorization"_s, true}} << u"following"_s
            << int(OAuthAuthorization::refused) << u"access_denied (The person refused"_s;
        QTest::newRow("token request refused")
            << QJsonObject{{u"refuseTokenRequest"_s, true}} << u"following"_s
            << int(OAuthAuthorization::tokenRequestFailed) << u"(status 400): invalid_grant"_s;
        // This browser stops the provider before it returns, so the token request finds no
        // provider.
        QTest::newRow("provider down before the token request")
            << QJsonObject() << u"stops provider"_s << int(OAuthAuthorization::tokenRequestFailed)
            << u"token request failed"_s;
        // The silent browser never delivers a callback, so the attempt ends on the 1.5 s timeout.
        QTest::newRow("callback never comes")
            << QJsonObject() << u"silent"_s << int(OAuthAuthorization::timedOut) << u"in time"_s;
        QTest::newRow("no browser") << QJsonObject() << u"none"_s
                                    << int(OAuthAuthorization::noBrowser) << u"No web browser"_s;
    }

    void faultsEndTheAttempt()
    {
        QFETCH(QJsonObject, scenario);
        QFETCH(QString, agent);
        // A fresh peer per row, because one browser stops it.
        IdentityProviderPeer peer;
        QVERIFY(peer.isRunning());
        QVERIFY(peer.setScenario(scenario));
        OAuthProvider settings = peer.provider(u"client"_s);
        settings.clientSecret = secret;
        settings.timeout = 1500ms;
        const OpenInBrowser open = browserNamed(agent, peer);
        LogCapture log;
        const OAuthOutcome outcome = QCoro::waitFor(authorizeWithCode(settings, open));
        QVERIFY(std::holds_alternative<Error>(outcome));
        const Error error = std::get<Error>(outcome);
        QTEST(error.code, "code");
        QFETCH(QString, saying);
        QVERIFY2(error.localizedDescription.contains(saying),
                 qPrintable(error.localizedDescription));
        // The description is added so the secret and JWT checks cover it as well as every logged
        // line.
        const QStringList printed = LogCapture::lines() << error.localizedDescription;
        for (const QString &line : printed) {
            QVERIFY2(!line.contains(secret), qPrintable(line));
            QVERIFY2(!line.contains(u"eyJ"_s), qPrintable(line)); // the start of every JWT
        }
    }

    void anIdTokenThatIsNoJwtEndsTheAppleSignIn()
    {
        // With this scenario the peer's ID token is not a JWT, and the sign-in must end with
        // exactly this description.
        QVERIFY(m_provider.setScenario({{u"idTokenNotJwt"_s, true}}));
        AppleIDProvider apple(provider(u"apple-client"_s), followingUserAgent());
        const auto authorized = QCoro::waitFor(apple.authorize());
        QVERIFY(std::holds_alternative<Error>(authorized));
        QCOMPARE(std::get<Error>(authorized).localizedDescription,
                 u"The sign-in's identity token is not readable"_s);
    }

    void aTakenLoopbackPortEndsTheAttempt()
    {
        // Port 0 takes any free port; handing that port over as redirectPort means the loopback
        // listener finds it taken while this server stays open.
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        OAuthProvider settings = provider();
        settings.redirectPort = taken.serverPort();
        const OAuthOutcome outcome = QCoro::waitFor(authorizeWithCode(settings, silentUserAgent()));
        QVERIFY(std::holds_alternative<Error>(outcome));
        QCOMPARE(std::get<Error>(outcome).code, int(OAuthAuthorization::portUnavailable));
    }

    // One sign-in at a time; the first goes on undisturbed.
    void aSecondAuthorizationWhileOneRunsIsRefused()
    {
        QVERIFY(
            m_provider.setScenario({{u"person"_s, scenarioPerson(u"g-9"_s, u"x@example.com"_s)}}));
        // The first attempt is started directly and watched through its finished signal, so the
        // second one is made while it may still be running.
        OAuthAuthorization first(provider(), followingUserAgent());
        std::optional<OAuthOutcome> firstOutcome;
        connect(&first, &OAuthAuthorization::finished, this,
                [&firstOutcome](const OAuthOutcome &outcome) { firstOutcome = outcome; });
        first.start();
        const OAuthOutcome second =
            QCoro::waitFor(authorizeWithCode(provider(), followingUserAgent()));
        QVERIFY(std::holds_alternative<Error>(second));
        QCOMPARE(std::get<Error>(second).code, int(OAuthAuthorization::alreadyRunning));
        // QTRY_VERIFY keeps polling, because the first attempt may still be running after the
        // second was refused.
        QTRY_VERIFY(firstOutcome.has_value());
        QVERIFY(std::holds_alternative<OAuthGrant>(*firstOutcome));
        QVERIFY(!std::get<OAuthGrant>(*firstOutcome).accessToken.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSignInClients)
#include "tst_signinclients.moc"
