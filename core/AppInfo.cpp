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

// The codes that the language list and the hosted pages write otherwise than the UI-language
// switcher. The last row is the requests' alone: a stored empty choice asks the pages for
// Chinese, but it is no code of the list, so the language page neither marks the Chinese row for
// it nor reads "zh-CN" back as an empty choice.
struct LanguageCodePair {
    QLatin1String switcher;
    QLatin1String list;
    bool requestsOnly;
};
constexpr LanguageCodePair languageCodePairs[] = {
    {QLatin1String("zh-Hans"), QLatin1String("zh-CN"), false},
    {QLatin1String("he"), QLatin1String("iw"), false},
    {QLatin1String(""), QLatin1String("zh-CN"), true},
};

// The list's form of a switcher's code, none when the two forms are the same.
std::optional<QString> listFormOf(const QString &switcherCode, bool forRequests)
{
    for (const LanguageCodePair &pair : languageCodePairs) {
        if ((forRequests || !pair.requestsOnly) && switcherCode == pair.switcher)
            return QString(pair.list);
    }
    return std::nullopt;
}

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
    if (const std::optional<QString> listed = listFormOf(*selected, true))
        return *listed;
    const QStringList pieces = selectedLanguagePieces();
    return pieces.isEmpty() ? QStringLiteral("en") : pieces.first();
}

QString AppInfo::listLanguageCode(const QString &switcherCode)
{
    return listFormOf(switcherCode, false).value_or(switcherCode);
}

QString AppInfo::switcherLanguageCode(const QString &listCode)
{
    for (const LanguageCodePair &pair : languageCodePairs) {
        if (!pair.requestsOnly && listCode == pair.list)
            return pair.switcher;
    }
    return listCode;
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
