#pragma once

#include "Error.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <variant>

class QNetworkAccessManager;
class QOAuth2AuthorizationCodeFlow;
class QOAuthHttpServerReplyHandler;
class QTimer;

// Where an OAuth 2.0 provider is, who the app is to it, and how long a person may take.
struct OAuthProvider {
    QUrl authorizationUrl;
    QUrl tokenUrl;
    QString clientId;
    QString clientSecret;     // empty: none is sent
    QString scope;            // space-separated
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
    QVariantMap callbackDetails; // the parameters that came back with the authorization itself
};
using OAuthOutcome = std::variant<OAuthGrant, Error>;

// One authorization code grant with PKCE (S256) and a loopback redirect: the browser shows the
// provider's page, the provider redirects to 127.0.0.1 with a code, and the code is exchanged for
// tokens. Ends exactly once with `finished`, on the GUI thread: with the grant, or with an error
// for a refusal, a failed or refused token request, a time-out, a taken port, a missing browser
// or another authorization already running (one at a time in the process).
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
    void finish(OAuthOutcome outcome);
    void failLater(ErrorCode code, const QString &description);
    void tokenRequestFinished(class QNetworkReply *reply);

    OAuthProvider m_provider;
    OpenInBrowser m_openInBrowser;
    QNetworkAccessManager *m_network;
    QOAuth2AuthorizationCodeFlow *m_flow;
    QOAuthHttpServerReplyHandler *m_replyHandler = nullptr;
    QTimer *m_timeout;
    QByteArray m_codeVerifier;
    QVariantMap m_callbackDetails;
    bool m_holdsTheRun = false;
    bool m_finished = false;
};

// Runs one OAuthAuthorization to its end.
QCoro::Task<OAuthOutcome> authorizeWithCode(OAuthProvider provider, OpenInBrowser openInBrowser);
