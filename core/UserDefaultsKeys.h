/*
 * Holds the texts under which the app's small state is stored in the user defaults, so that
 * readers and writers spell each key once.
 */
#pragma once

#include <QString>

// The keys under which the app keeps its small state.
namespace UserDefaultsKeys {
inline const QString imagePairs = QStringLiteral("imagePairs");
// Stored texts differ from the names in places, such as "loadcount"; changing one leaves values
// saved under the old text unread.
inline const QString loadCount = QStringLiteral("loadcount");
inline const QString onboardPrefs = QStringLiteral("onboardPrefs");
inline const QString userPersonaFromOnboarding = QStringLiteral("userPersonaFromOnboarding");
inline const QString onboardData = QStringLiteral("onboardData");
inline const QString selectedLanguage = QStringLiteral("selected_language");
inline const QString themeColor = QStringLiteral("themeColor");
inline const QString googleUserId = QStringLiteral("googleUserId");
inline const QString appleUserId = QStringLiteral("appleUserId");
inline const QString userName = QStringLiteral("userName");
inline const QString userEmail = QStringLiteral("userEmail");
inline const QString userImage = QStringLiteral("userImage");
} // namespace UserDefaultsKeys
