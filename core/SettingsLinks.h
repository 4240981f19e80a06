#pragma once

#include "AppInfo.h"

#include <QString>

#include <optional>

class UrlOpener;

// The settings tab's addresses and texts. Nothing is kept: every call reads the bundle, the user
// defaults and the appearance afresh through AppInfo.
class SettingsLinks {
public:
    // `appStoreHost` and `webHost` are host texts without a scheme (the web host with its port
    // where it has one).
    SettingsLinks(AppInfo info, QString appStoreHost, QString webHost);

    // The app's bundle and store, and the build's hosts.
    static SettingsLinks current();

    // "itms-apps://HOST/app/idID?mt=8&action=write-review"
    QString reviewAddress() const;
    // "itms-apps://HOST/app/idID"
    QString storeLink() const;
    // "Download NAME app for free", two line feeds, then the store link.
    QString shareText() const;
    // "VERSION(BUILD)", missing values as empty texts.
    QString versionLine() const;
    // "https://WEB_HOST/wellness/terms.php?" and the web query with the appearance.
    QString termsAddress() const;
    // The same with "/wellness/privacy.php?".
    QString privacyAddress() const;

    // Hands the review address to `opener` when it is a valid address and the opener has a
    // program for it; returns whether it was handed over.
    bool rateApp(UrlOpener &opener) const;
    // The share sheet's text; none when the store link is no valid address.
    std::optional<QString> textToShare() const;

private:
    QString storeAddress() const;

    AppInfo m_info;
    QString m_appStoreHost;
    QString m_webHost;
};
