#pragma once

#include "Error.h"
#include "HttpClient.h"
#include "OAuthAuthorization.h"

#include <QUrl>

#include <optional>
#include <variant>

// What a Google account tells about its person.
struct GoogleProfile {
    QString name;
    QString email;
    std::optional<QUrl> picture; // none when the account has no picture

    // The picture's address for a square of `dimension` pixels; none without a picture.
    std::optional<QUrl> imageUrl(int dimension) const;
};

struct GoogleUser {
    std::optional<QString> userID;
    std::optional<GoogleProfile> profile; // none when the account shares no e-mail address
};

// Sign-in with a Google account: an authorization in the person's browser, then the account's
// details from the userinfo endpoint. Answers arrive on the GUI thread.
class GoogleSignIn {
public:
    GoogleSignIn(OAuthProvider provider, QUrl userinfoUrl, OpenInBrowser openInBrowser);

    // The build's configuration, opening the desktop's browser.
    static GoogleSignIn &sharedInstance();

    QCoro::Task<std::variant<GoogleUser, Error>> signIn();

private:
    OAuthProvider m_provider;
    QUrl m_userinfoUrl;
    OpenInBrowser m_openInBrowser;
    HttpClient m_http;
};
