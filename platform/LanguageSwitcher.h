#pragma once

#include <QString>

// Switches the UI language while the app runs. The launch gives it the language to use when the
// user has chosen none.
class LanguageSwitcher {
public:
    static LanguageSwitcher &shared();

    void setDefaultLanguage(const QString &code) { m_defaultLanguage = code; }
    QString defaultLanguage() const { return m_defaultLanguage; }

private:
    LanguageSwitcher() = default;
    QString m_defaultLanguage;
};
