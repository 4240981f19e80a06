#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTranslator;
class UserDefaults;

// Switches the UI language while the app runs: it swaps the app's translator (the localisation
// table of the C++ texts and of qsTr in QML), sets the application's layout direction and keeps
// the language in the user defaults, so that the next launch starts in it. The launch gives it the
// language to use when none was ever set. It knows the languages the app has translations for; any
// other code gives English.
class LanguageSwitcher : public QObject {
    Q_OBJECT

public:
    // Where the last language set is kept: a key of its own, since "selected_language" may be
    // written without the person confirming anything.
    static const QString storeKey;
    static const QString english;

    explicit LanguageSwitcher(UserDefaults &defaults, QObject *parent = nullptr);
    ~LanguageSwitcher() override;

    // The app's switcher, on the app's user defaults.
    static LanguageSwitcher &shared();

    // Every code with a translation, English first.
    static QStringList knownLanguages();
    // `code` when it is known, else English.
    static QString knownLanguage(const QString &code);
    static bool isRightToLeft(const QString &code);

    // Applies the kept language, or `code` when none was ever set.
    void setDefaultLanguage(const QString &code);
    QString defaultLanguage() const { return m_defaultLanguage; }

    // The language in effect: the last one set, or the default.
    QString currentLanguage() const;

    // Switches to `code` (English when it is unknown) and keeps it. When the translator is in
    // place, the layout direction set and languageChanged() emitted, `rebuildRoot` (when given)
    // makes the windows' roots anew, and then rootRebuildRequested() is emitted.
    void setLanguage(const QString &code, const std::function<void()> &rebuildRoot = {});

signals:
    // The translator has changed: QML engines retranslate, C++ texts are looked up again.
    void languageChanged(const QString &code);
    void rootRebuildRequested();

private:
    void apply(const QString &code);

    UserDefaults &m_defaults;
    QString m_defaultLanguage;
    std::unique_ptr<QTranslator> m_translator;
};
