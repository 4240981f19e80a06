/*
 * Reads the service configuration once per process and passes its remote configuration address to
 * RemoteConfig, recording success in a flag.
 */
#include "BackendClient.h"

#include "Console.h"
#include "RemoteConfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
bool configured = false;
} // namespace

bool BackendClient::configure(const QString &serviceConfigurationPath)
{
    if (configured)
        return false;
    QFile file(serviceConfigurationPath);
    // An unreadable file or JSON that is not an object yields empty settings, so a missing
    // "remoteConfigUrl" gives an empty address and a refusal.
    const QJsonObject settings = file.open(QIODevice::ReadOnly)
                                     ? QJsonDocument::fromJson(file.readAll()).object()
                                     : QJsonObject();
    const QUrl address(settings.value(QStringLiteral("remoteConfigUrl")).toString());
    if (!address.isValid() || address.isEmpty()) {
        Console::print(QStringLiteral("Backend: no usable service configuration in ") +
                       serviceConfigurationPath);
        return false;
    }
    RemoteConfig::shared().setDocumentAddress(address);
    // Set only after success, so a failed call can be made again.
    configured = true;
    return true;
}

bool BackendClient::isConfigured()
{
    return configured;
}
