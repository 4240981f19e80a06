#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// What the app knows about itself: its identifier, its information dictionary (display name,
// version, build number) and its localisation table. The main bundle comes from the build's
// configuration; tests make bundles with any of these missing.
class Bundle {
public:
    Bundle() = default;
    Bundle(std::optional<QString> identifier, std::optional<QVariantMap> infoDictionary);

    static const Bundle &main();

    std::optional<QString> identifier() const { return m_identifier; }
    std::optional<QVariantMap> infoDictionary() const { return m_infoDictionary; }

    // The translation of `key` in the default localisation table, or `key` itself when the table
    // has no entry for it.
    static QString localizedString(const QString &key);

    // The path of a resource of the app, such as "onboarding.html".
    static QString resourcePath(const QString &name);

    // The resource `name` as a file of its own, for what must be opened by a file address (a web
    // page that Chromium loads with its file-access rules). It is written to the "Resources"
    // folder of the data location and rewritten whenever the app carries another version. None
    // when the app carries no such resource or the file cannot be written.
    static std::optional<QString> resourceFilePath(const QString &name);

private:
    std::optional<QString> m_identifier;
    std::optional<QVariantMap> m_infoDictionary;
};
