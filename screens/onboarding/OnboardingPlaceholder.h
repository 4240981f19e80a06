#pragma once

#include <QJsonObject>
#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;
class UserDefaults;

// Stands in for the onboarding page until the app hosts the page itself. Its one button sends a
// preferences object the way the page's preferences link does, so every launch after it skips
// onboarding, as it will once the page is there.
class OnboardingPlaceholder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The name the app shows to its users.
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    static OnboardingPlaceholder *create(QQmlEngine *, QJSEngine *);

    // Leaves the store as the page's link does: the object's JSON text under
    // "userPersonaFromOnboarding" and its percent-encoded form under "onboardPrefs", which the
    // onboarding check decodes and parses at the next launch.
    static void storePreferences(UserDefaults &defaults, const QJsonObject &preferences);

    static QString appName();

    // The placeholder asks nothing, so it sends an empty object to the app's store.
    Q_INVOKABLE void sendPreferences();

private:
    OnboardingPlaceholder() = default;
};
