#include "OAuthAuthorization.h"

#include "Console.h"
#include "LoopbackRedirect.h"
#include "UrlOpening.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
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

// 32 random bytes as 43 characters: a PKCE verifier (RFC 7636), a state, a nonce.
QByteArray randomText()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return base64Url(bytes);
}

// OAuth's error names are short codes ("invalid_grant"); an answer may hold anything there.
constexpr qsizetype longestErrorName = 64;

// The grant in a token answer, or why there is none. The answer's text goes nowhere: only a
// refusal's error name is taken from it, escaped.
OAuthOutcome grantFrom(const HttpAnswer &answer, QString nonce, QVariantMap callbackDetails)
{
    QString description = QStringLiteral("The sign-in's token request failed");
    if (answer.status != 0)
        description += QStringLiteral(" (status %1)").arg(answer.status);
    if (answer.error) {
        return authorizationError(OAuthAuthorization::tokenRequestFailed,
                                  description + QStringLiteral(": ") +
                                      answer.error->localizedDescription);
    }
    QJsonParseError parsing;
    const QJsonDocument document =
        QJsonDocument::fromJson(answer.body.value_or(QByteArray()), &parsing);
    const QJsonObject tokens = document.object();
    const QString accessToken = tokens.value(QStringLiteral("access_token")).toString();
    if (answer.status == 200 && parsing.error == QJsonParseError::NoError &&
        !accessToken.isEmpty()) {
        return OAuthGrant{accessToken, tokens.value(QStringLiteral("refresh_token")).toString(),
                          tokens.value(QStringLiteral("id_token")).toString(), std::move(nonce),
                          std::move(callbackDetails)};
    }
    const QString error = tokens.value(QStringLiteral("error")).toString();
    if (parsing.error != QJsonParseError::NoError)
        description += QStringLiteral(": the answer is not JSON");
    else if (!error.isEmpty())
        description += QStringLiteral(": ") + Console::escaped(error.left(longestErrorName));
    else
        description += QStringLiteral(": the answer held no access token");
    return authorizationError(OAuthAuthorization::tokenRequestFailed, description);
}

} // namespace

QByteArray formEncoded(const QList<QPair<QString, QString>> &fields)
{
    QByteArrayList pairs;
    for (const auto &[name, value] : fields)
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

QCoro::Task<HttpAnswer> postToTokenEndpoint(HttpClient &http, const OAuthProvider &provider,
                                            QList<QPair<QString, QString>> fields)
{
    if (!provider.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), provider.clientSecret});
    return http.send("POST", provider.tokenUrl, formEncoded(fields),
                     {{QByteArrayLiteral("Content-Type"),
                       QByteArrayLiteral("application/x-www-form-urlencoded")},
                      {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}});
}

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
      m_timeout(new QTimer(this)), m_state(QString::fromLatin1(randomText())),
      m_nonce(QString::fromLatin1(randomText())), m_codeVerifier(randomText())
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

    m_redirect = new LoopbackRedirect(
        m_state, QByteArrayLiteral("Brisvale has the answer. You may close this page."), this);
    if (!m_redirect->listen(m_provider.redirectPort)) {
        failLater(portUnavailable, QStringLiteral("The sign-in could not listen on 127.0.0.1 "
                                                  "port %1")
                                       .arg(m_provider.redirectPort));
        return;
    }
    connect(m_redirect, &LoopbackRedirect::answered, this, &OAuthAuthorization::answered);
    m_timeout->start(m_provider.timeout);
    if (!m_openInBrowser(authorizationAddress()))
        failLater(noBrowser, QStringLiteral("No web browser could be opened to sign in"));
}

QUrl OAuthAuthorization::authorizationAddress() const
{
    const QByteArray challenge =
        base64Url(QCryptographicHash::hash(m_codeVerifier, QCryptographicHash::Sha256));
    const QByteArray query = formEncoded({
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("client_id"), m_provider.clientId},
        {QStringLiteral("redirect_uri"), m_redirect->address().toString()},
        {QStringLiteral("scope"), m_provider.scope},
        {QStringLiteral("state"), m_state},
        {QStringLiteral("nonce"), m_nonce},
        {QStringLiteral("code_challenge"), QString::fromLatin1(challenge)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
    });
    QUrl address = m_provider.authorizationUrl;
    const QString given = address.query(QUrl::FullyEncoded);
    address.setQuery((given.isEmpty() ? QString() : given + u'&') + QString::fromLatin1(query),
                     QUrl::StrictMode);
    return address;
}

void OAuthAuthorization::answered(QVariantMap parameters)
{
    const QString error = parameters.value(QStringLiteral("error")).toString();
    const QString code = parameters.take(QStringLiteral("code")).toString();
    if (!error.isEmpty() || code.isEmpty()) {
        const QString description =
            parameters.value(QStringLiteral("error_description")).toString();
        finish(authorizationError(
            refused,
            QStringLiteral("The sign-in was refused: ") +
                (error.isEmpty() ? QStringLiteral("no code came back") : Console::escaped(error)) +
                (description.isEmpty()
                     ? QString()
                     : QStringLiteral(" (") + Console::escaped(description) + u')')));
        return;
    }
    // The code is spent by the token request; nothing else needs it.
    requestTokens(code, std::move(parameters));
}

QCoro::Task<> OAuthAuthorization::requestTokens(QString code, QVariantMap callbackDetails)
{
    // Awaited as a named task: g++ 12 destroys temporaries of an awaited expression twice. When
    // the attempt ends first (its time is up), the client goes with it and this never resumes.
    const QCoro::Task<HttpAnswer> requesting = postToTokenEndpoint(
        m_http, m_provider,
        {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
         {QStringLiteral("code"), code},
         {QStringLiteral("redirect_uri"), m_redirect->address().toString()},
         {QStringLiteral("client_id"), m_provider.clientId},
         {QStringLiteral("code_verifier"), QString::fromLatin1(m_codeVerifier)}});
    const HttpAnswer answer = co_await requesting;
    finish(grantFrom(answer, m_nonce, std::move(callbackDetails)));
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
    if (m_redirect)
        m_redirect->close();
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
