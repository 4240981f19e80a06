#include "Bundle.h"

#include "BrisvaleConfig.h"

#include <QCoreApplication>

Bundle::Bundle(std::optional<QString> identifier, std::optional<QVariantMap> infoDictionary)
    : m_identifier(std::move(identifier)), m_infoDictionary(std::move(infoDictionary))
{}

const Bundle &Bundle::main()
{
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
    return QStringLiteral(":/resources/") + name;
}
