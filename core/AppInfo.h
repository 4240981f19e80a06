#pragma once

#include <QString>

#include <optional>

class Bundle;
class UserDefaults;

// What the app tells its hosted pages and screens about itself. Nothing is cached: every call
// reads the bundle, the user defaults and the locale afresh.
class AppInfo {
public:
    AppInfo(const Bundle &bundle, const UserDefaults &defaults);

    // The main bundle and the app's own store.
    static AppInfo current();

    qint64 loadCount() const;
    std::optional<QString> onboardPrefs() const;

    QString infoPlistString(const QString &key) const;
    QString appDisplayName() const;
    QString appShortVersion() const;
    QString appBuildVersion() const;
    QString appStoreId() const;
    qint64 storedThemeColor() const;
    static bool isDarkMode();

    QString languageCodeForRequests() const;
    // The language list and the hosted pages write two of the UI-language switcher's codes
    // otherwise: "zh-Hans" as "zh-CN" and "he" as "iw". A code in the list's form, and one in the
    // switcher's form; any other code is the same in both.
    static QString listLanguageCode(const QString &switcherCode);
    static QString switcherLanguageCode(const QString &listCode);
    QString simCountryCode() const;

    // "appname=…&apptitle=…&loadcount=…&lang=…&simcountry=…&iOS", nothing escaped.
    QString webQueryString() const;
    // The same, with "&dark" in the dark appearance.
    QString webQueryStringWithTheme() const;

private:
    QStringList selectedLanguagePieces() const;

    const Bundle &m_bundle;
    const UserDefaults &m_defaults;
};
