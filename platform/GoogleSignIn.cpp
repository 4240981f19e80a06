/*
 * Signs a person in with a Google account and reads the account's details. signIn first runs the
 * browser authorization with the configured provider, then sends the access token as a bearer
 * token to the userinfo endpoint and builds a GoogleUser from the JSON answer. sharedInstance
 * holds the one built from the build's configuration, and GoogleProfile::imageUrl rewrites a
 * picture address to ask for a given size.
 */
#include "GoogleSignIn.h"

#include "BrisvaleConfig.h"
#include "ServiceAddresses.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

std::optional<QUrl> GoogleProfile::imageUrl(int dimension) const
{
    if (!picture)
        return std::nullopt;
    // Google's picture addresses end in a size option ("=s96-c"); others are given as they are.
    static const QRegularExpression sizeOption(QStringLiteral("=s\\d+(-c)?$"));
    QString address = picture->toString(QUrl::FullyEncoded);
    const QRegularExpressionMatch match = sizeOption.match(address);
    // For example "…/photo=s96-c" at dimension 200 becomes "…/photo=s200-c", since group 1 keeps
    // the "-c"; "…=s96" becomes "…=s200".
    if (match.hasMatch())
        address.replace(match.capturedStart(), match.capturedLength(),
                        QStringLiteral("=s%1").arg(dimension) + match.captured(1));
    return QUrl(address, QUrl::StrictMode);
}

GoogleSignIn::GoogleSignIn(OAuthProvider provider, QUrl userinfoUrl, OpenInBrowser openInBrowser)
    : m_provider(std::move(provider)), m_userinfoUrl(std::move(userinfoUrl)),
      m_openInBrowser(std::move(openInBrowser))
{}

GoogleSignIn &GoogleSignIn::sharedInstance()
{
    // Built on the first call and kept for the program's life; later calls return the same object.
    static GoogleSignIn signIn(
        OAuthProvider{
            .authorizationUrl =
                ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::googleAuthorizationUrl),
            .tokenUrl = ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::googleTokenUrl),
            .clientId = QString::fromUtf8(BrisvaleConfig::googleClientId),
            .clientSecret = QString::fromUtf8(BrisvaleConfig::googleClientSecret),
            .scope = QStringLiteral("openid email profile"),
            // Its ID token is not read: the account's details come from the userinfo endpoint.
            .issuer = QString(),
            .redirectPort = BrisvaleConfig::signInRedirectPort},
        ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::googleUserinfoUrl),
        openInDesktopBrowser);
    return signIn;
}

QCoro::Task<std::variant<GoogleUser, Error>> GoogleSignIn::signIn()
{
    const OAuthOutcome authorized = co_await authorizeWithCode(m_provider, m_openInBrowser);
    // A failed authorization is handed on unchanged, and no userinfo request is sent.
    if (const auto *error = std::get_if<Error>(&authorized))
        co_return *error;
    const QString accessToken = std::get<OAuthGrant>(authorized).accessToken;

    const QCoro::Task<HttpAnswer> asking = m_http.get(
        m_userinfoUrl, {{QByteArrayLiteral("Authorization"), "Bearer " + accessToken.toUtf8()},
                        {QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}});
    const HttpAnswer answer = co_await asking;
    // Only a failed transfer sets answer.error; an HTTP error status reaches the check below.
    if (answer.error)
        co_return *answer.error;
    const QJsonDocument details = QJsonDocument::fromJson(answer.body.value_or(QByteArray()));
    // Any status but 200, or a body that is not a JSON object, fails with the status as the code,
    // e.g. 401.
    if (answer.status != 200 || !details.isObject())
        co_return Error{QStringLiteral("GoogleSignIn"), answer.status,
                        QStringLiteral("The Google account's details could not be read "
                                       "(status %1)")
                            .arg(answer.status)};

    const QJsonObject claims = details.object();
    GoogleUser user;
    // userID stays none when "sub" is missing or not a string.
    if (claims.value(QStringLiteral("sub")).isString())
        user.userID = claims.value(QStringLiteral("sub")).toString();
    // Without a string e-mail the whole profile stays none; a missing name becomes an empty
    // string.
    if (claims.value(QStringLiteral("email")).isString()) {
        GoogleProfile profile{claims.value(QStringLiteral("name")).toString(),
                              claims.value(QStringLiteral("email")).toString(), std::nullopt};
        const QUrl picture(claims.value(QStringLiteral("picture")).toString(), QUrl::StrictMode);
        // A missing or empty "picture" gives an empty address, so the picture stays none.
        if (picture.isValid() && !picture.isEmpty())
            profile.picture = picture;
        user.profile = profile;
    }
    co_return user;
}
