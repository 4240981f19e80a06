#pragma once

#include "Error.h"
#include "HttpClient.h"
#include "OAuthAuthorization.h"

#include <QHash>

#include <optional>
#include <variant>

struct PersonNameComponents {
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

// What an Apple ID authorization gave. The name and e-mail address are there only when the
// provider sent them with the authorization itself, as Apple does on a person's first one.
struct AppleIDCredential {
    QString user;
    std::optional<PersonNameComponents> fullName;
    std::optional<QString> email;
};

enum class AppleIDCredentialState { revoked, authorized, notFound, transferred };

// Sign-in with an Apple ID through its OpenID Connect provider: an authorization in the person's
// browser, the user identifier from the ID token's claims. The credential state comes from the
// provider too: a refresh of the grant that this process's sign-in of that user received is
// accepted (authorized) or answered invalid_grant (revoked); without such a grant, or when the
// provider cannot be asked, it is not found. Answers arrive on the GUI thread.
class AppleIDProvider {
public:
    static constexpr const char *errorDomain = "AppleIDProvider";

    AppleIDProvider(OAuthProvider provider, OpenInBrowser openInBrowser);

    // The build's configuration, opening the desktop's browser.
    static AppleIDProvider &shared();

    // Asks for the full name and the e-mail address, in that order.
    QCoro::Task<std::variant<AppleIDCredential, Error>> authorize();
    QCoro::Task<AppleIDCredentialState> credentialState(QString userID);

private:
    OAuthProvider m_provider;
    OpenInBrowser m_openInBrowser;
    HttpClient m_http;
    QHash<QString, QString> m_refreshTokens; // by user identifier; secrets, never printed
};
