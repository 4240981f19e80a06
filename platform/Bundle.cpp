/*
 * Describes the app from the build's configuration, looks up translations, and copies packaged
 * resources out to files in the data location when a file path is needed.
 */
#include "Bundle.h"

#include "BrisvaleConfig.h"
#include "Documents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

Bundle::Bundle(std::optional<QString> identifier, std::optional<QVariantMap> infoDictionary)
    : m_identifier(std::move(identifier)), m_infoDictionary(std::move(infoDictionary))
{}

const Bundle &Bundle::main()
{
    // Built once, on the first call; the identifier and the dictionary are always present here.
    static const Bundle bundle(
        QString::fromUtf8(BrisvaleConfig::bundleIdentifier),
        QVariantMap{
            {QStringLiteral("CFBundleDisplayName"), QString::fromUtf8(BrisvaleConfig::displayName)},
            {QStringLiteral("CFBundleShortVersionString"),
             QString::fromUtf8(BrisvaleConfig::shortVersion)},
            {QStringLiteral("CFBundleVersion"), QString::fromUtf8(BrisvaleConfig::buildNumber)},
        });
    return bundle;
}

QString Bundle::localizedString(const QString &key)
{
    // The translators installed on the application hold the table; without an entry Qt hands
    // the source text back.
    return QCoreApplication::translate("Localizable", key.toUtf8().constData());
}

QString Bundle::resourcePath(const QString &name)
{
    // "onboarding.html" becomes ":/resources/onboarding.html", a Qt resource path.
    return QStringLiteral(":/resources/") + name;
}

std::optional<QString> Bundle::resourceFilePath(const QString &name)
{
    QFile resource(resourcePath(name));
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray contents = resource.readAll();
    const QString folder = Documents::dataLocation() + QStringLiteral("/Resources");
    const QString path = folder + QLatin1Char('/') + name;
    QFile installed(path);
    // An installed file with identical bytes is reused, so a file is written only on first use or
    // when the carried resource differs.
    if (installed.open(QIODevice::ReadOnly) && installed.readAll() == contents)
        return path;
    installed.close();
    // Written whole or not at all, so a page is never loaded half-written.
    QSaveFile file(path);
    // Any failure, a short write included, returns none; an uncommitted QSaveFile discards its
    // temporary file and leaves any earlier copy in place.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(contents) != contents.size() || !file.commit())
        return std::nullopt;
    return path;
}
