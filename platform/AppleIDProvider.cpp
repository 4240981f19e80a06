/*
 * Runs an Apple ID sign-in by awaiting the shared OAuth authorization-code flow, then reading the
 * returned ID token's claims and checking them before it builds a credential. The name and e-mail
 * address come from the callback's "user" text, not from the token. A grant's refresh token is
 * kept in memory for each user, so that credentialState can later post a refresh_token grant and
 * map the answer to a state.
 */
#include "AppleIDProvider.h"

#include "BrisvaleConfig.h"
#include "ServiceAddresses.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

Error appleError(const QString &description)
{
    // Every failure raised here carries code 1 in this domain; errors from the authorization flow
    // itself pass through with their own domain and code.
    return Error{QString::fromLatin1(AppleIDProvider::errorDomain), 1, description};
}

// The claims of a JWT (its middle part, base64url JSON); none when the text is no JWT.
std::optional<QJsonObject> jwtClaims(const QString &token)
{
    const QStringList parts = token.split(u'.');
    // A JWT is three dot-separated parts; "a.b" gives two parts and so no claims.
    if (parts.size() != 3)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        parts.at(1).toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes any character outside the base64url alphabet a failed
    // decoding instead of a skipped one.
    if (!decoded)
        return std::nullopt;
    const QJsonDocument claims = QJsonDocument::fromJson(*decoded);
    // A middle part that decodes to a JSON array or a number gives no claims either.
    return claims.isObject() ? std::optional(claims.object()) : std::nullopt;
}

bool isAudience(const QJsonValue &audience, const QString &clientId)
{
    // "aud" may be one text or an array of them; ["other", clientId] matches.
    return audience.isArray() ? audience.toArray().contains(clientId)
                              : audience.toString() == clientId;
}

// Clocks differ a little between the provider and this machine.
constexpr qint64 expiryLeewaySeconds = 60;

// Why the ID token's claims do not belong to this sign-in, if they do not (OpenID Connect Core
// 3.1.3.7). Its signature is not checked: the token comes straight from the token endpoint over
// TLS, which the build insists on for any token endpoint off this machine.
std::optional<QString> refusalOf(const QJsonObject &claims, const OAuthProvider &provider,
                                 const QString &nonce)
{
    // The checks run in this order, and the first that fails names the refusal.
    if (!claims.value(QStringLiteral("sub")).isString())
        return QStringLiteral("The sign-in's identity token is not readable");
    if (claims.value(QStringLiteral("iss")).toString() != provider.issuer)
        return QStringLiteral("The sign-in's identity token is from another issuer");
    if (!isAudience(claims.value(QStringLiteral("aud")), provider.clientId))
        return QStringLiteral("The sign-in's identity token is for another app");
    const QJsonValue expiry = claims.value(QStringLiteral("exp"));
    // With exp 1000, a clock at 1060 still passes and one at 1061 is expired; an exp that is not a
    // number counts as expired.
    if (!expiry.isDouble() ||
        QDateTime::currentSecsSinceEpoch() > qint64(expiry.toDouble()) + expiryLeewaySeconds)
        return QStringLiteral("The sign-in's identity token has expired");
    // The nonce claim is compared only when the grant carries a nonce.
    if (!nonce.isEmpty() && claims.value(QStringLiteral("nonce")).toString() != nonce)
        return QStringLiteral("The sign-in's identity token is not this sign-in's");
    return std::nullopt;
}

std::optional<QString> textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

AppleIDProvider::AppleIDProvider(OAuthProvider provider, OpenInBrowser openInBrowser)
    : m_provider(std::move(provider)), m_openInBrowser(std::move(openInBrowser))
{}

AppleIDProvider &AppleIDProvider::shared()
{
    // Built once, on the first call, from the build's configuration, with its endpoints passed
    // through ServiceAddresses.
    static AppleIDProvider provider(
        OAuthProvider{
            .authorizationUrl =
                ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::appleAuthorizationUrl),
            .tokenUrl = ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::appleTokenUrl),
            .clientId = QString::fromUtf8(BrisvaleConfig::appleClientId),
            .clientSecret = QString::fromUtf8(BrisvaleConfig::appleClientSecret),
            .scope = QStringLiteral("name email"),
            .issuer =
                ServiceAddresses::identityProviderEndpoint(BrisvaleConfig::appleIssuer).toString(),
            .redirectPort = BrisvaleConfig::signInRedirectPort},
        openInDesktopBrowser);
    return provider;
}

QCoro::Task<std::variant<AppleIDCredential, Error>> AppleIDProvider::authorize()
{
    const OAuthOutcome authorized = co_await authorizeWithCode(m_provider, m_openInBrowser);
    if (const auto *error = std::get_if<Error>(&authorized))
        co_return *error;
    const OAuthGrant &grant = std::get<OAuthGrant>(authorized);

    const std::optional<QJsonObject> claims = jwtClaims(grant.idToken);
    if (!claims)
        co_return appleError(QStringLiteral("The sign-in's identity token is not readable"));
    if (const std::optional<QString> refusal = refusalOf(*claims, m_provider, grant.nonce))
        co_return appleError(*refusal);

    AppleIDCredential credential{claims->value(QStringLiteral("sub")).toString(), std::nullopt,
                                 std::nullopt};
    // The ID token may carry an e-mail address on every sign-in; only the user object that comes
    // with the authorization counts, as on Apple's own platforms.
    const QJsonObject user =
        QJsonDocument::fromJson(
            grant.callbackDetails.value(QStringLiteral("user")).toString().toUtf8())
            .object();
    // Each name part is kept only when it is a string; a missing "lastName" leaves familyName as
    // none.
    if (user.value(QStringLiteral("name")).isObject()) {
        const QJsonObject name = user.value(QStringLiteral("name")).toObject();
        credential.fullName = PersonNameComponents{textOf(name, QStringLiteral("firstName")),
                                                   textOf(name, QStringLiteral("lastName"))};
    }
    credential.email = textOf(user, QStringLiteral("email"));
    // The newest refresh token for a user replaces any earlier one; without one, credentialState
    // for this user answers notFound.
    if (!grant.refreshToken.isEmpty())
        m_refreshTokens.insert(credential.user, grant.refreshToken);
    co_return credential;
}

QCoro::Task<AppleIDCredentialState> AppleIDProvider::credentialState(QString userID)
{
    // An unknown user gives an empty token here, so notFound comes back without any request.
    const QString refreshToken = m_refreshTokens.value(userID);
    if (refreshToken.isEmpty())
        co_return AppleIDCredentialState::notFound;

    const QCoro::Task<HttpAnswer> refreshing =
        postToTokenEndpoint(m_http, m_provider,
                            {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                             {QStringLiteral("refresh_token"), refreshToken},
                             {QStringLiteral("client_id"), m_provider.clientId}});
    const HttpAnswer answer = co_await refreshing;
    if (!answer.error && answer.status == 200)
        co_return AppleIDCredentialState::authorized;
    const QString error = QJsonDocument::fromJson(answer.body.value_or(QByteArray()))
                              .object()
                              .value(QStringLiteral("error"))
                              .toString();
    // Only invalid_grant on a delivered answer means revoked; any other status, error text or
    // transport failure falls through to notFound.
    if (!answer.error && error == QStringLiteral("invalid_grant"))
        co_return AppleIDCredentialState::revoked;
    co_return AppleIDCredentialState::notFound;
}
