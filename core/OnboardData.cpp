/*
 * Parses the language-list answer map into OnboardData and Language values, treating values of a
 * wrong type as absent, and keeps the process's one parsed record in a function-local static.
 */
#include "OnboardData.h"

#include "UserDefaults.h"

#include <algorithm>

Language Language::fromDictionary(const QVariantMap &dictionary)
{
    return {UserDefaults::toString(dictionary.value(QStringLiteral("code"))),
            UserDefaults::toString(dictionary.value(QStringLiteral("name")))};
}

OnboardData OnboardData::fromDictionary(const QVariantMap &dictionary)
{
    OnboardData data;
    data.indtroductory = UserDefaults::toBoolean(dictionary.value(QStringLiteral("indtroductory")));
    data.onboarding = UserDefaults::toBoolean(dictionary.value(QStringLiteral("onboarding")));
    // Set to an empty list first, so a parsed record always has a list even when "languages" is
    // missing or malformed.
    data.languages = QList<Language>();
    const QVariant languages = dictionary.value(QStringLiteral("languages"));
    if (languages.typeId() != QMetaType::QVariantList)
        return data;
    const QVariantList elements = languages.toList();
    // One element that is no object drops the whole array, not only that element.
    const bool allObjects = std::all_of(elements.cbegin(), elements.cend(), [](const QVariant &e) {
        return e.typeId() == QMetaType::QVariantMap;
    });
    if (!allObjects)
        return data;
    data.languages->reserve(elements.size());
    for (const QVariant &element : elements)
        data.languages->append(Language::fromDictionary(element.toMap()));
    return data;
}

OnboardData &currentOnboardData()
{
    static OnboardData data;
    return data;
}
