#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// One entry of the language list: the code as the list host writes it ("en", "zh-CN", "iw") and
// the name shown in its row.
struct Language {
    std::optional<QString> code;
    std::optional<QString> name;

    // A value of another type than text counts as absent.
    static Language fromDictionary(const QVariantMap &dictionary);

    friend bool operator==(const Language &, const Language &) = default;
};

// The language-list answer, parsed. `languages` is none only in the empty record that exists
// before any answer was parsed.
struct OnboardData {
    std::optional<bool> indtroductory;
    std::optional<QList<Language>> languages;
    std::optional<bool> onboarding;

    // A value of another JSON type than the one expected counts as absent; a "languages" array
    // with any element that is no object counts as absent and gives the empty list.
    static OnboardData fromDictionary(const QVariantMap &dictionary);
};

// The process's one parsed answer, on the GUI thread: empty until the first parse, replaced by
// every parse.
OnboardData &currentOnboardData();
