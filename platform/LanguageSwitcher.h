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

    // Makes one window's new root view controller, an object of the layers above this one.
    using RootControllerFactory = std::function<QObject *()>;
    // Gives every window of the app the root that the factory makes for it, dropping the old
    // one. The app installs it, since windows and their roots live in the layers above.
    using WindowRootReplacement = std::function<void(const RootControllerFactory &)>;
    void setWindowRootReplacement(WindowRootReplacement replacement);

    // Switches to `code` (English when it is unknown) and keeps it. When the translator is in
    // place, the layout direction set and languageChanged() emitted, every window gets a root
    // from `rootController` (when given), so that the whole view tree is made in the language.
    void setLanguage(const QString &code, const RootControllerFactory &rootController = {});

signals:
    // The translator has changed: QML engines retranslate, C++ texts are looked up again.
    void languageChanged(const QString &code);

private:
    void apply(const QString &code);

    UserDefaults &m_defaults;
    WindowRootReplacement m_replaceWindowRoots;
    QString m_defaultLanguage;
    std::unique_ptr<QTranslator> m_translator;
};
