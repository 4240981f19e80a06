/*
 * Builds the settings screen's store, review, share, version and legal addresses from the app's
 * info and the configured hosts. Rating and sharing first pass the address through the strict URL
 * parser and do nothing when it is refused.
 */
#include "SettingsLinks.h"

#include "BrisvaleConfig.h"
#include "UrlOpening.h"

#include <QUrl>

namespace {

// The phone makes these addresses with its strict URL parser; a text it refuses leads nowhere.
std::optional<QUrl> validUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Empty text and any text the strict parser refuses give none.
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

SettingsLinks::SettingsLinks(AppInfo info, QString appStoreHost, QString webHost)
    : m_info(info), m_appStoreHost(std::move(appStoreHost)), m_webHost(std::move(webHost))
{}

SettingsLinks SettingsLinks::current()
{
    return SettingsLinks(AppInfo::current(), QString::fromUtf8(BrisvaleConfig::appStoreHost),
                         QString::fromUtf8(BrisvaleConfig::webHost));
}

QString SettingsLinks::storeAddress() const
{
    return QStringLiteral("itms-apps://") + m_appStoreHost + QStringLiteral("/app/id") +
           m_info.appStoreId();
}

QString SettingsLinks::reviewAddress() const
{
    // The review address is the store address with its query appended.
    return storeAddress() + QStringLiteral("?mt=8&action=write-review");
}

QString SettingsLinks::storeLink() const
{
    return storeAddress();
}

QString SettingsLinks::shareText() const
{
    return QStringLiteral("Download ") + m_info.appDisplayName() +
           QStringLiteral(" app for free\n\n") + storeLink();
}

QString SettingsLinks::versionLine() const
{
    // For short version "1.2" and build "34" this gives "1.2(34)", with no space.
    return m_info.appShortVersion() + QLatin1Char('(') + m_info.appBuildVersion() +
           QLatin1Char(')');
}

QString SettingsLinks::termsAddress() const
{
    // Terms and privacy both use https and the query string with the theme.
    return QStringLiteral("https://") + m_webHost + QStringLiteral("/wellness/terms.php?") +
           m_info.webQueryStringWithTheme();
}

QString SettingsLinks::privacyAddress() const
{
    return QStringLiteral("https://") + m_webHost + QStringLiteral("/wellness/privacy.php?") +
           m_info.webQueryStringWithTheme();
}

bool SettingsLinks::rateApp(UrlOpener &opener) const
{
    const std::optional<QUrl> url = validUrl(reviewAddress());
    // Asked before opening; a refused or unopenable address returns false without calling openUrl,
    // otherwise openUrl's own result is returned.
    if (!url || !opener.canOpenUrl(*url))
        return false;
    return opener.openUrl(*url);
}

std::optional<QString> SettingsLinks::textToShare() const
{
    // The link only has to be an address; the sheet shares it as text.
    if (!validUrl(storeLink()))
        return std::nullopt;
    // The shared text embeds storeLink, the same address that was just checked.
    return shareText();
}
