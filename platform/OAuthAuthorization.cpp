#include "OAuthAuthorization.h"

#include "UrlOpening.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace {

// The process's one loopback redirect at a time: a second sign-in started while one runs is
// refused rather than left to race the first for the person's browser.
bool authorizationRunning = false;

Error authorizationError(OAuthAuthorization::ErrorCode code, const QString &description)
{
    return Error{QString::fromLatin1(OAuthAuthorization::errorDomain), code, description};
}

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// RFC 7636: 32 random bytes give a 43-character verifier.
QByteArray makeCodeVerifier()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return base64Url(bytes);
}

// Form-encoded texts carry spaces as "+"; Qt hands the callback's values over with the query's
// delimiters (":", ",", "@") still percent-encoded.
QString formDecoded(QString text)
{
    return QUrl::fromPercentEncoding(text.replace(u'+', u' ').toUtf8());
}

bool sameEndpoint(const QUrl &a, const QUrl &b)
{
    return a.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) ==
           b.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

bool openInDesktopBrowser(const QUrl &address)
{
    // QDesktopServices answers true as soon as xdg-open starts, even when xdg-open then finds
    // nothing to run: ask first. Without a handler for the scheme, xdg-open still tries the
    // command in BROWSER and Debian's default browsers; Qt without xdg-open tries BROWSER itself
    // and answers false when it finds nothing. A desktop that cannot be asked may still have one.
    const std::optional<bool> handler = UrlOpening::desktopHasSchemeHandler(address.scheme());
    const bool fallback =
        !qEnvironmentVariableIsEmpty("BROWSER") ||
        !QStandardPaths::findExecutable(QStringLiteral("x-www-browser")).isEmpty() ||
        !QStandardPaths::findExecutable(QStringLiteral("www-browser")).isEmpty();
    if (handler == false && !fallback)
        return false;
    return QDesktopServices::openUrl(address);
}

OAuthAuthorization::OAuthAuthorization(OAuthProvider provider, OpenInBrowser openInBrowser,
                                       QObject *parent)
    : QObject(parent), m_provider(std::move(provider)), m_openInBrowser(std::move(openInBrowser)),
      m_network(new QNetworkAccessManager(this)),
      m_flow(new QOAuth2AuthorizationCodeFlow(m_network, this)), m_timeout(new QTimer(this)),
      m_codeVerifier(makeCodeVerifier())
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        finish(authorizationError(timedOut, QStringLiteral("The sign-in got no answer in time "
                                                           "and was stopped")));
    });
}

OAuthAuthorization::~OAuthAuthorization()
{
    if (m_holdsTheRun)
        authorizationRunning = false;
}

void OAuthAuthorization::start()
{
    if (authorizationRunning) {
        failLater(alreadyRunning, QStringLiteral("Another sign-in is already running"));
        return;
    }
    authorizationRunning = m_holdsTheRun = true;

    // Loopback only: a redirect listener on every interface would take codes from the network.
    m_replyHandler =
        new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, m_provider.redirectPort, this);
    if (!m_replyHandler->isListening()) {
        failLater(portUnavailable, QStringLiteral("The sign-in could not listen on 127.0.0.1 "
                                                  "port %1")
                                       .arg(m_provider.redirectPort));
        return;
    }
    m_replyHandler->setCallbackText(
        QStringLiteral("Brisvale has the answer. You may close this page."));
    connect(m_replyHandler, &QAbstractOAuthReplyHandler::callbackReceived, this,
            [this](const QVariantMap &values) {
                m_callbackDetails = values;
                // The code is spent by the token request; nothing else needs it.
                m_callbackDetails.remove(QStringLiteral("code"));
                for (auto value = m_callbackDetails.begin(); value != m_callbackDetails.end();
                     ++value)
                    *value = formDecoded(value->toString());
            });

    m_flow->setReplyHandler(m_replyHandler);
    m_flow->setAuthorizationUrl(m_provider.authorizationUrl);
    m_flow->setAccessTokenUrl(m_provider.tokenUrl);
    m_flow->setClientIdentifier(m_provider.clientId);
    if (!m_provider.clientSecret.isEmpty())
        m_flow->setClientIdentifierSharedKey(m_provider.clientSecret);
    m_flow->setScope(m_provider.scope);
    // Qt 6.4 has no PKCE of its own.
    const QByteArray challenge =
        base64Url(QCryptographicHash::hash(m_codeVerifier, QCryptographicHash::Sha256));
    m_flow->setModifyParametersFunction(
        [this, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant> *parameters) {
            if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
                parameters->insert(QStringLiteral("code_challenge"),
                                   QString::fromLatin1(challenge));
                parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
            } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
                parameters->insert(QStringLiteral("code_verifier"),
                                   QString::fromLatin1(m_codeVerifier));
            }
        });

    connect(m_flow, &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl &address) {
        if (!m_openInBrowser(address))
            failLater(noBrowser, QStringLiteral("No web browser could be opened to sign in"));
    });
    connect(m_flow, &QAbstractOAuth2::error, this,
            [this](const QString &error, const QString &description) {
                finish(authorizationError(
                    refused, QStringLiteral("The sign-in was refused: ") + error +
                                 (description.isEmpty()
                                      ? QString()
                                      : QStringLiteral(" (") + formDecoded(description) + u')')));
            });
    connect(m_flow, &QAbstractOAuth::granted, this, [this] {
        finish(OAuthGrant{m_flow->token(), m_flow->refreshToken(),
                          m_flow->extraTokens().value(QStringLiteral("id_token")).toString(),
                          m_callbackDetails});
    });
    // Qt 6.4 only logs a failed or refused token request.
    connect(m_network, &QNetworkAccessManager::finished, this,
            &OAuthAuthorization::tokenRequestFinished);

    m_timeout->start(m_provider.timeout);
    m_flow->grant();
}

void OAuthAuthorization::tokenRequestFinished(QNetworkReply *reply)
{
    if (!sameEndpoint(reply->url(), m_provider.tokenUrl))
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The manager hears of the reply before the flow reads it, so its body is still there. Only
    // the error's name is taken from it: a token answer is never repeated anywhere.
    const QJsonObject answer =
        QJsonDocument::fromJson(reply->peek(reply->bytesAvailable())).object();
    if (reply->error() == QNetworkReply::NoError && status == 200 &&
        answer.value(QStringLiteral("access_token")).isString())
        return;
    QString description = QStringLiteral("The sign-in's token request failed");
    if (status != 0)
        description += QStringLiteral(" (status %1)").arg(status);
    const QString error = answer.value(QStringLiteral("error")).toString();
    if (!error.isEmpty())
        description += QStringLiteral(": ") + error;
    else if (reply->error() != QNetworkReply::NoError)
        description += QStringLiteral(": ") + reply->errorString();
    else
        description += QStringLiteral(": the answer held no access token");
    finish(authorizationError(tokenRequestFailed, description));
}

void OAuthAuthorization::failLater(ErrorCode code, const QString &description)
{
    QMetaObject::invokeMethod(
        this, [this, code, description] { finish(authorizationError(code, description)); },
        Qt::QueuedConnection);
}

void OAuthAuthorization::finish(OAuthOutcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_timeout->stop();
    if (m_replyHandler)
        m_replyHandler->close();
    if (m_holdsTheRun)
        authorizationRunning = m_holdsTheRun = false;
    emit finished(outcome);
}

QCoro::Task<OAuthOutcome> authorizeWithCode(OAuthProvider provider, OpenInBrowser openInBrowser)
{
    auto *authorization = new OAuthAuthorization(std::move(provider), std::move(openInBrowser));
    authorization->start();
    const OAuthOutcome outcome = co_await qCoro(authorization, &OAuthAuthorization::finished);
    authorization->deleteLater();
    co_return outcome;
}
