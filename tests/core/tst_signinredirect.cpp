/*
 * Drives a full Apple sign-in through SignUpHandler against the identity-provider and
 * document-database peers. Meanwhile a simulated browser attacks the loopback redirect listener,
 * or the provider misbehaves as the row's scenario asks. The browser lambda hands each
 * authorization address to browse, which runs the chosen attack, fetches the provider page without
 * following its redirect and then delivers the real answer to the redirect address. Each row
 * expects either one successful write with the real person's details or an exact list of failure
 * lines. Every row also checks that no victim address or token text reached the console or the
 * log.
 */
#include "AppleIDProvider.h"
#include "Bundle.h"
#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"
#include "FirestoreTaskHandler.h"
#include "GoogleSignIn.h"
#include "IdentityProviderPeer.h"
#include "LogCapture.h"
#include "RecordingPageHost.h"
#include "SignUpHandler.h"
#include "TestBed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The console line a completed document write prints; a success row must see it exactly once.
const QString written = u"Document successfully written!"_s;
const QString person = u"ana.real@example.com"_s;
// The e-mail address that only the forged answer carries; it must never be stored or printed.
const QString victim = u"victim@example.com"_s;
// Printed when an answer without the sign-in's own state arrives; the error row expects the
// answer's error text appended.
const QString ignored = u"The sign-in ignored an answer that is not its own"_s;

// What another local process does to the redirect address while a person signs in.
enum class Attack { none, statelessError, staleConnections, forgedUser };

// Replaces the redirect address's whole query with the given text, which callers pass already
// percent-encoded.
QUrl on(const QUrl &redirect, const QString &query)
{
    QUrl address = redirect;
    address.setQuery(query, QUrl::StrictMode);
    return address;
}

// Redirects are not followed, so the caller can read the provider's redirect target from the
// reply; the reply is scheduled for deletion but stays usable until control returns to the event
// loop.
QCoro::Task<QNetworkReply *> fetch(QNetworkAccessManager &network, QUrl address)
{
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.get(request);
    co_await reply;
    reply->deleteLater();
    co_return reply;
}

// Connections that each send a request without the state and close at once.
void sendStaleRequests(const QUrl &redirect)
{
    // Five connections, each sending a code without any state and closing at once without waiting
    // for an answer.
    for (int connection = 0; connection < 5; ++connection) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
        QVERIFY(socket.waitForConnected(2000));
        socket.write("GET /?code=x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QVERIFY(socket.waitForBytesWritten(2000));
        socket.close();
    }
}

QString forgedQuery()
{
    // The forged answer names the victim, so any trace of that address in storage, the console or
    // the log would show that the forged answer was taken.
    const QJsonObject user{{u"email"_s, victim},
                           {u"name"_s, QJsonObject{{u"firstName"_s, u"Vic"_s}}}};
    QUrlQuery query;
    query.addQueryItem(u"code"_s, u"forged-code"_s);
    query.addQueryItem(u"state"_s, u"forged-state"_s);
    query.addQueryItem(u"user"_s, QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(
                                      QJsonDocument(user).toJson(QJsonDocument::Compact)))));
    return query.toString(QUrl::FullyEncoded);
}

// The person's browser: the attack runs against the redirect address before the provider's
// page; a forged answer also follows the real redirect a few milliseconds later, before the
// sign-in has exchanged its code.
QCoro::Task<> browse(QUrl authorization, Attack attack)
{
    QNetworkAccessManager network;
    // The redirect address is the one the sign-in put into its own authorization request, so every
    // attack hits the real listener.
    const QUrl redirect(
        QUrlQuery(authorization).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    switch (attack) {
    case Attack::statelessError:
        // An error without state whose description holds an encoded newline followed by the very
        // text a successful write prints.
        co_await fetch(network, on(redirect, u"error=access_denied&error_description="
                                             u"Fake%0ADocument%20successfully%20written!"_s));
        break;
    case Attack::staleConnections:
        sendStaleRequests(redirect);
        co_await QCoro::sleepFor(200ms);
        break;
    case Attack::forgedUser:
        co_await fetch(network, on(redirect, forgedQuery()));
        break;
    case Attack::none:
        break;
    }
    // The provider answers with a redirect; resolving its target against the page URL gives the
    // address carrying the real code and state.
    QNetworkReply *page = co_await fetch(network, authorization);
    const QUrl answer =
        page->url().resolved(page->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    QNetworkReply *back = network.get(QNetworkRequest(answer));
    // The forged answer follows the real one by about 5 ms and is not awaited, so it arrives while
    // the sign-in is still exchanging the real code.
    if (attack == Attack::forgedUser) {
        co_await QCoro::sleepFor(5ms);
        network.get(QNetworkRequest(on(redirect, forgedQuery())));
    }
    co_await back;
    // Keeps the network manager, and with it the unawaited forged request, alive for a while after
    // the real answer.
    co_await QCoro::sleepFor(300ms);
}

} // namespace

Q_DECLARE_METATYPE(Attack)

// The sign-in's redirect address and token answer under attack, through the real loopback
// listener, the local identity provider and pouchdb-server: only the redirect that carries the
// sign-in's state counts, and no token text reaches the console or the log.
class TestSignInRedirect : public QObject {
    Q_OBJECT

    DocumentDatabasePeer m_databasePeer;
    IdentityProviderPeer m_providerPeer;
    // Counts rows so that each one gets its own person and database, which makes every sign-in
    // that person's first authorization.
    int m_run = 0;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_databasePeer.isRunning(), qPrintable(m_databasePeer.error()));
        QVERIFY2(m_providerPeer.isRunning(), qPrintable(m_providerPeer.error()));
    }

    void onlyTheRealRedirectCounts_data()
    {
        QTest::addColumn<Attack>("attack");
        QTest::addColumn<QJsonObject>("misbehaviour");
        QTest::addColumn<QStringList>("failure"); // the console when the sign-in fails
        QTest::addColumn<QString>("alsoPrinted");

        QTest::newRow("forged user around the real redirect: the real details win")
            << Attack::forgedUser << QJsonObject() << QStringList() << ignored;
        // The expected line shows the description's newline as a backslash and n, so the injected
        // text cannot form a console line of its own equal to written.
        QTest::newRow("an error without the state is ignored, its text escaped")
            << Attack::statelessError << QJsonObject() << QStringList()
            << ignored + u": access_denied (Fake\\nDocument successfully written!)"_s;
        QTest::newRow("stale connections before the real redirect")
            << Attack::staleConnections << QJsonObject() << QStringList() << QString();
        QTest::newRow("token answer with trailing text")
            << Attack::none
            << QJsonObject{{u"tokenAnswerTrailingText"_s, u"\n{\"access_token\": \"x\"}"_s}}
            << QStringList{u"The sign-in's token request failed (status 200): the answer is "
                           u"not JSON"_s}
            << QString();
        // Padding the token answer by the client's largest allowed size pushes it past the limit.
        QTest::newRow("token answer over the size limit")
            << Attack::none
            << QJsonObject{{u"tokenAnswerPadding"_s, double(HttpClient::largestAnswer)}}
            << QStringList{u"The sign-in's token request failed (status 200): The answer is "
                           u"larger than allowed."_s}
            << QString();
        QTest::newRow("expired ID token")
            << Attack::none << QJsonObject{{u"idTokenExpired"_s, true}}
            << QStringList{u"The sign-in's identity token has expired"_s} << QString();
        QTest::newRow("ID token of another issuer")
            << Attack::none << QJsonObject{{u"idTokenIssuer"_s, u"https://issuer.example"_s}}
            << QStringList{u"The sign-in's identity token is from another issuer"_s} << QString();
        // A nonce from an earlier sign-in must make this sign-in refuse the token.
        QTest::newRow("ID token of another sign-in")
            << Attack::none << QJsonObject{{u"idTokenNonce"_s, u"an-earlier-nonce"_s}}
            << QStringList{u"The sign-in's identity token is not this sign-in's"_s} << QString();
    }

    void onlyTheRealRedirectCounts()
    {
        QFETCH(Attack, attack);
        QFETCH(QJsonObject, misbehaviour);
        QFETCH(QStringList, failure);
        QFETCH(QString, alsoPrinted);
        // A person of their own, so that this is their first authorization.
        const QString sub = u"apple-redirect-%1"_s.arg(++m_run);
        // The row's misbehaviour keys go into the same scenario as the person.
        QJsonObject scenario = misbehaviour;
        scenario.insert(u"person"_s, QJsonObject{{u"sub"_s, sub},
                                                 {u"given_name"_s, u"Ana"_s},
                                                 {u"family_name"_s, u"Bell"_s},
                                                 {u"email"_s, person}});
        QVERIFY(m_providerPeer.setScenario(scenario));

        StorageBed storage;
        DocumentDatabase database(
            QUrl(m_databasePeer.address().toString() + u"/redirect%1"_s.arg(m_run)));
        FirestoreTaskHandler documents(database, Bundle::main(), storage.defaults);
        OAuthProvider settings = m_providerPeer.appleProvider(u"brisvale-client"_s);
        // Longer than any row needs, so a timeout never takes the place of the outcome under test.
        settings.timeout = 20s;
        // The task browse returns is not kept; it starts at once and runs on its own while the
        // sign-in waits for its redirect.
        const OpenInBrowser browser = [attack](const QUrl &address) {
            browse(address, attack);
            return true;
        };
        GoogleSignIn google(settings, m_providerPeer.userinfoUrl(), browser);
        AppleIDProvider apple(settings, browser);
        SignUpHandler handler(google, apple, documents, storage.defaults, Bundle::main());
        RecordingPageHost host;
        // Clears the process-wide sign-in values left over from earlier rows.
        SignInValues::process() = {};
        LogCapture log;
        ConsoleCapture console;

        handler.startSignInWithApple(host);
        if (failure.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(console.lines().contains(written), 20'000);
            // Gives a forged answer sent after the real one time to show up before the checks run.
            QTest::qWait(500); // for a forged answer that would come after
            QVERIFY(console.lines().contains(u"User id is "_s + sub +
                                             u" \n Full Name is Optional(givenName: Ana "
                                             u"familyName: Bell ) \n Email id is Optional(\""_s +
                                             person + u"\")"_s));
            // Exactly one write: a forged answer around the real one must not cause a second.
            QCOMPARE(console.lines().count(written), 1);
            // The stored address is the real person's, never the victim's.
            QCOMPARE(storage.defaults.string(u"userEmail"_s), std::optional(person));
            const auto stored = QCoro::waitFor(database.documentsWhere(
                documents.collectionReference(CollectionKind::users), u"uniqueId"_s, sub));
            QVERIFY(std::holds_alternative<QList<StoredDocument>>(stored));
            const QList<StoredDocument> found = std::get<QList<StoredDocument>>(stored);
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first().documentId, person);
            QCOMPARE(found.first().data.value(u"userName"_s).toString(), u"Ana Bell"_s);
        } else {
            // Waits for the first failure line, then a little longer, so that any extra line would
            // also show in the exact comparison.
            QTRY_VERIFY_WITH_TIMEOUT(!console.lines().isEmpty(), 20'000);
            QTest::qWait(300);
            QCOMPARE(console.lines(), failure);
            // A failed sign-in leaves no Apple user id behind.
            QCOMPARE(storage.defaults.string(u"appleUserId"_s), std::nullopt);
        }
        if (!alsoPrinted.isEmpty())
            QVERIFY2(console.lines().contains(alsoPrinted), qPrintable(console.lines().join(u'|')));
        // Console and log are checked together; "_token" catches names such as access_token and
        // id_token.
        for (const QString &line : console.lines() + LogCapture::lines()) {
            QVERIFY2(!line.contains(victim), qPrintable(line));
            QVERIFY2(!line.contains(u"eyJ"_s), qPrintable(line)); // the start of every JWT
            QVERIFY2(!line.contains(u"_token"_s), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestSignInRedirect)
#include "tst_signinredirect.moc"
