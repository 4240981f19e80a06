#include "AppInfo.h"

#include "Appearance.h"
#include "Bundle.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QHash>
#include <QLocale>

namespace {

const QString thisAppIdentifier = QStringLiteral("app.quellmark.main");
constexpr qint64 defaultThemeColor = 0xFF6F5E;

// App Store identifiers of the studio's products; this app has not been listed yet.
const QHash<QString, QString> appStoreIds = {
    {QStringLiteral("app.quellmark.scanner"), QStringLiteral("6447190215")},
};

} // namespace

AppInfo::AppInfo(const Bundle &bundle, const UserDefaults &defaults)
    : m_bundle(bundle), m_defaults(defaults)
{}

AppInfo AppInfo::current()
{
    return AppInfo(Bundle::main(), UserDefaults::standard());
}

qint64 AppInfo::loadCount() const
{
    return m_defaults.integer(UserDefaultsKeys::loadCount).value_or(0);
}

std::optional<QString> AppInfo::onboardPrefs() const
{
    return m_defaults.string(UserDefaultsKeys::onboardPrefs);
}

QString AppInfo::infoPlistString(const QString &key) const
{
    const std::optional<QVariantMap> info = m_bundle.infoDictionary();
    if (!info)
        return {};
    return UserDefaults::toString(info->value(key)).value_or(QString());
}

QString AppInfo::appDisplayName() const
{
    return infoPlistString(QStringLiteral("CFBundleDisplayName"));
}

QString AppInfo::appShortVersion() const
{
    return infoPlistString(QStringLiteral("CFBundleShortVersionString"));
}

QString AppInfo::appBuildVersion() const
{
    return infoPlistString(QStringLiteral("CFBundleVersion"));
}

QString AppInfo::appStoreId() const
{
    return appStoreIds.value(m_bundle.identifier().value_or(QString()));
}

qint64 AppInfo::storedThemeColor() const
{
    if (const std::optional<qint64> stored = m_defaults.integer(UserDefaultsKeys::themeColor))
        return *stored;
    return m_bundle.identifier() == thisAppIdentifier ? 0 : defaultThemeColor;
}

bool AppInfo::isDarkMode()
{
    return Appearance::isDark();
}

QStringList AppInfo::selectedLanguagePieces() const
{
    return m_defaults.string(UserDefaultsKeys::selectedLanguage)
        .value_or(QString())
        .split(QLatin1Char('-'), Qt::SkipEmptyParts);
}

QString AppInfo::languageCodeForRequests() const
{
    const std::optional<QString> selected = m_defaults.string(UserDefaultsKeys::selectedLanguage);
    if (!selected)
        return QStringLiteral("en");
    if (*selected == QLatin1String("zh-Hans") || selected->isEmpty())
        return QStringLiteral("zh-CN");
    if (*selected == QLatin1String("he"))
        return QStringLiteral("iw");
    const QStringList pieces = selectedLanguagePieces();
    return pieces.isEmpty() ? QStringLiteral("en") : pieces.first();
}

QString AppInfo::simCountryCode() const
{
    const QStringList pieces = selectedLanguagePieces();
    if (pieces.size() >= 2)
        return pieces.at(1);
    const QLocale::Territory territory = QLocale().territory();
    if (territory == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(territory);
}

QString AppInfo::webQueryString() const
{
    return QStringLiteral("appname=") + m_bundle.identifier().value_or(QStringLiteral(" ")) +
           QStringLiteral("&apptitle=") + appDisplayName() + QStringLiteral("&loadcount=") +
           QString::number(loadCount()) + QStringLiteral("&lang=") + languageCodeForRequests() +
           QStringLiteral("&simcountry=") + simCountryCode() + QStringLiteral("&iOS");
}

QString AppInfo::webQueryStringWithTheme() const
{
    return webQueryString() + (isDarkMode() ? QStringLiteral("&dark") : QString());
}
