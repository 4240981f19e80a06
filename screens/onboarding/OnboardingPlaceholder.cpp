#include "OnboardingPlaceholder.h"

#include "BrisvaleConfig.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QJsonDocument>
#include <QUrl>

OnboardingPlaceholder *OnboardingPlaceholder::create(QQmlEngine *, QJSEngine *)
{
    return new OnboardingPlaceholder;
}

QString OnboardingPlaceholder::appName()
{
    return QString::fromUtf8(BrisvaleConfig::displayName);
}

void OnboardingPlaceholder::storePreferences(UserDefaults &defaults, const QJsonObject &preferences)
{
    const QString json =
        QString::fromUtf8(QJsonDocument(preferences).toJson(QJsonDocument::Compact));
    // The page writes the object's text into the link's path, so it arrives percent-encoded;
    // the link stores the decoded text first and the encoded piece last.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(json));
    defaults.setString(UserDefaultsKeys::userPersonaFromOnboarding, json);
    defaults.setString(UserDefaultsKeys::onboardPrefs, encoded);
}

void OnboardingPlaceholder::sendPreferences()
{
    storePreferences(UserDefaults::standard(), QJsonObject());
}
