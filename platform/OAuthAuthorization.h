#pragma once

#include "Error.h"
#include "HttpClient.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <variant>

class LoopbackRedirect;
class QTimer;

// Where an OAuth 2.0 provider is, who the app is to it, and how long a person may take.
struct OAuthProvider {
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QString clientId;
    QString clientSecret;     // empty: none is sent
    QString scope;            // space-separated
    QString issuer;           // the `iss` of its ID tokens; empty when they are not read
    quint16 redirectPort = 0; // loopback port of the redirect; 0 takes any free one
    std::chrono::milliseconds timeout{std::chrono::minutes(5)};
};

// Opens an address in the person's web browser; false when there is none to open it.
using OpenInBrowser = std::function<bool(const QUrl &address)>;

// The desktop's web browser, through QDesktopServices; false when the desktop names none.
bool openInDesktopBrowser(const QUrl &address);

// What an authorization gave. Tokens are secrets: they are handed on, never printed.
struct OAuthGrant {
    QString accessToken;
    QString refreshToken;
    QString idToken;             // empty when the provider sent none
    QString nonce;               // sent with the authorization; its ID token must carry it
    QVariantMap callbackDetails; // the parameters that came back with the authorization itself
};
using OAuthOutcome = std::variant<OAuthGrant, Error>;

// One authorization code grant with PKCE (S256) and a loopback redirect: the browser shows the
// provider's page, the provider redirects to 127.0.0.1 with a code, and the code is exchanged for
// tokens. Only the redirect that carries this attempt's `state` counts (LoopbackRedirect). Ends
// exactly once with `finished`, on the GUI thread: with the grant, or with an error for a
// refusal, a failed or refused token request, a time-out, a taken port, a missing browser or
// another authorization already running (one at a time in the process). No token, nor any other
// text of the token answer but a refusal's error name, is ever printed or put in an error.
class OAuthAuthorization : public QObject {
    Q_OBJECT
public:
    static constexpr const char *errorDomain = "OAuthAuthorization";
    enum ErrorCode {
        alreadyRunning = 1,
        noBrowser = 2,
        portUnavailable = 3,
        refused = 4,
        tokenRequestFailed = 5,
        timedOut = 6,
    };

    OAuthAuthorization(OAuthProvider provider, OpenInBrowser openInBrowser,
                       QObject *parent = nullptr);
    ~OAuthAuthorization() override;

    // Starts; `finished` always comes on a later turn of the event loop.
    void start();

signals:
    void finished(const OAuthOutcome &outcome);

private:
    QUrl authorizationAddress() const;
    void answered(QVariantMap parameters);
    QCoro::Task<> requestTokens(QString code, QVariantMap callbackDetails);
    void finish(OAuthOutcome outcome);
    void failLater(ErrorCode code, const QString &description);

    OAuthProvider m_provider;
    OpenInBrowser m_openInBrowser;
    HttpClient m_http;
    LoopbackRedirect *m_redirect = nullptr;
    QTimer *m_timeout;
    QString m_state;
    QString m_nonce;
    QByteArray m_codeVerifier;
    bool m_holdsTheRun = false;
    bool m_finished = false;
};

// Fields as a form body (application/x-www-form-urlencoded) or a query carries them: every
// reserved character percent-encoded, "+" too.
QByteArray formEncoded(const QList<QPair<QString, QString>> &fields);

// Posts `fields` as a form to the provider's token endpoint, with the client's secret where it
// has one.
QCoro::Task<HttpAnswer> postToTokenEndpoint(HttpClient &http, const OAuthProvider &provider,
                                            QList<QPair<QString, QString>> fields);

// Runs one OAuthAuthorization to its end.
QCoro::Task<OAuthOutcome> authorizeWithCode(OAuthProvider provider, OpenInBrowser openInBrowser);
