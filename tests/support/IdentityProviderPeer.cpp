/*
 * Starts the node identity-provider script as a child process, reads the address it prints on its
 * first line of output, and builds provider configurations and endpoint URLs from that address.
 * Scenarios go to the script as one compact JSON line on its standard input, and the script
 * confirms each with an "applied" line. Both the start and setScenario read the script's replies
 * one line at a time through readLine. The two user-agent factories return OpenInBrowser
 * callbacks: one fetches the authorization page and follows its redirect once, and the other
 * fetches nothing.
 */
#include "IdentityProviderPeer.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTest>

namespace {

// Waits for one line of the provider's output.
QByteArray readLine(QProcess &process, int timeout)
{
    // qWaitFor keeps the event loop turning while it polls, so the process output can arrive; on a
    // timeout the empty result makes the callers' checks fail, since an empty line never starts
    // with "listening on " and never equals "applied".
    if (!QTest::qWaitFor([&process] { return process.canReadLine(); }, timeout))
        return {};
    return process.readLine().trimmed();
}

} // namespace

IdentityProviderPeer::IdentityProviderPeer()
{
    // The port is not chosen here: the address comes back on the script's first output line, and a
    // failed start leaves the error already set by start().
    if (!m_peer.start(QStringLiteral("node"),
                      QStandardPaths::findExecutable(QStringLiteral("node")),
                      {QStringLiteral("identity-provider.mjs"), QStringLiteral("0")},
                      QStringLiteral(BRISVALE_NPM_PEERS)))
        return;
    const QByteArray ready = readLine(m_peer.process(), 20000);
    if (!ready.startsWith("listening on ")) {
        m_peer.setError(QStringLiteral("the identity provider never said where it listens"));
        return;
    }
    m_address = QUrl(QString::fromUtf8(ready.mid(int(qstrlen("listening on ")))));
}

OAuthProvider IdentityProviderPeer::provider(const QString &clientId) const
{
    OAuthProvider provider;
    provider.authorizationUrl = QUrl(m_address.toString() + QStringLiteral("/authorize"));
    provider.tokenUrl = QUrl(m_address.toString() + QStringLiteral("/token"));
    provider.clientId = clientId;
    provider.scope = QStringLiteral("openid email profile");
    // The issuer is the bare address with no path, unlike the endpoints built from it.
    provider.issuer = m_address.toString();
    return provider;
}

OAuthProvider IdentityProviderPeer::appleProvider(const QString &clientId) const
{
    OAuthProvider apple = provider(clientId);
    apple.scope = QStringLiteral("name email");
    return apple;
}

QUrl IdentityProviderPeer::userinfoUrl() const
{
    return QUrl(m_address.toString() + QStringLiteral("/userinfo"));
}

bool IdentityProviderPeer::setScenario(const QJsonObject &scenario)
{
    // Compact output keeps the object on a single line, so the newline marks its end for the
    // script.
    m_peer.process().write(QJsonDocument(scenario).toJson(QJsonDocument::Compact) + '\n');
    // Any other reply, or none within five seconds, counts as the scenario not taken.
    return readLine(m_peer.process(), 5000) == "applied";
}

QJsonObject scenarioPerson(const QString &sub, const QString &email)
{
    return {{QStringLiteral("sub"), sub},
            {QStringLiteral("name"), QStringLiteral("Ana Bell")},
            {QStringLiteral("email"), email},
            {QStringLiteral("picture"), QStringLiteral("https://pictures.example/a/ana=s96-c")}};
}

OpenInBrowser followingUserAgent(std::function<void()> beforeFollowing)
{
    return [beforeFollowing](const QUrl &address) {
        // A new manager is made for each call and deletes itself once its last reply is done, so
        // the callback can return at once while the exchange goes on in the event loop.
        auto *network = new QNetworkAccessManager;
        QNetworkRequest page(address);
        // With manual redirects the first reply stops at the provider's answer, so its redirect
        // target can be read and beforeFollowing can run before the second request.
        page.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *authorization = network->get(page);
        QObject::connect(
            authorization, &QNetworkReply::finished, network,
            [network, authorization, beforeFollowing] {
                // A relative target is made absolute against the page's own URL.
                const QUrl redirect = authorization->url().resolved(
                    authorization->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
                authorization->deleteLater();
                if (beforeFollowing)
                    beforeFollowing();
                if (redirect.isEmpty()) {
                    network->deleteLater();
                    return;
                }
                QNetworkReply *back = network->get(QNetworkRequest(redirect));
                QObject::connect(back, &QNetworkReply::finished, network,
                                 [network] { network->deleteLater(); });
            });
        // Reports the address as opened at once, without waiting for either request to finish.
        return true;
    };
}

OpenInBrowser silentUserAgent()
{
    // Reports success without fetching anything, so a sign-in that waits for the redirect keeps
    // waiting.
    return [](const QUrl &) { return true; };
}
