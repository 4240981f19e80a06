/*
 * Keeps the UI language in one place. setLanguage and setDefaultLanguage both normalise the code
 * through knownLanguage and end in apply, which replaces the installed translator, sets the layout
 * direction and emits languageChanged. The language in effect is read from the user defaults each
 * time, falling back to the launch's default, so a stored language outranks setDefaultLanguage.
 * Window roots are rebuilt only after apply, once the new translator is in place.
 */
#include "LanguageSwitcher.h"

#include "UserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>

const QString LanguageSwitcher::storeKey = QStringLiteral("LanguageSwitcher.language");
const QString LanguageSwitcher::english = QStringLiteral("en");

namespace {

// The translations built from resources/translations, embedded under ":/i18n".
QString translationFile(const QString &code)
{
    QString name = code;
    // For example, zh-Hans becomes :/i18n/brisvale_zh_Hans.qm.
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return QStringLiteral(":/i18n/brisvale_") + name + QStringLiteral(".qm");
}

} // namespace

LanguageSwitcher::LanguageSwitcher(UserDefaults &defaults, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_defaultLanguage(english)
{}

// The translator takes itself out of the application when it goes.
LanguageSwitcher::~LanguageSwitcher() = default;

LanguageSwitcher &LanguageSwitcher::shared()
{
    static LanguageSwitcher switcher(UserDefaults::standard());
    return switcher;
}

QStringList LanguageSwitcher::knownLanguages()
{
    return {english,
            QStringLiteral("zh-Hans"),
            QStringLiteral("he"),
            QStringLiteral("ar"),
            QStringLiteral("fr"),
            QStringLiteral("de")};
}

QString LanguageSwitcher::knownLanguage(const QString &code)
{
    return knownLanguages().contains(code) ? code : english;
}

bool LanguageSwitcher::isRightToLeft(const QString &code)
{
    const QString known = knownLanguage(code);
    return known == QLatin1String("he") || known == QLatin1String("ar");
}

void LanguageSwitcher::setDefaultLanguage(const QString &code)
{
    m_defaultLanguage = knownLanguage(code);
    apply(currentLanguage());
}

QString LanguageSwitcher::currentLanguage() const
{
    // A stored code is normalised too: a stored es gives English, even when the default is fr.
    return knownLanguage(m_defaults.string(storeKey).value_or(m_defaultLanguage));
}

void LanguageSwitcher::setWindowRootReplacement(WindowRootReplacement replacement)
{
    m_replaceWindowRoots = std::move(replacement);
}

void LanguageSwitcher::setLanguage(const QString &code, const RootControllerFactory &rootController)
{
    const QString known = knownLanguage(code);
    m_defaults.setString(storeKey, known);
    apply(known);
    if (rootController && m_replaceWindowRoots)
        m_replaceWindowRoots(rootController);
}

void LanguageSwitcher::apply(const QString &code)
{
    // The old translator is dropped first, so switching to English leaves none installed and the
    // untranslated texts show.
    m_translator.reset();
    if (code != english) {
        auto translator = std::make_unique<QTranslator>();
        // When loading or installing fails, no translator is kept and languageChanged is still
        // emitted with the code, so texts show untranslated.
        if (translator->load(translationFile(code)) &&
            QCoreApplication::installTranslator(translator.get()))
            m_translator = std::move(translator);
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        QGuiApplication::setLayoutDirection(isRightToLeft(code) ? Qt::RightToLeft
                                                                : Qt::LeftToRight);
    emit languageChanged(code);
}
