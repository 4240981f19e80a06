/*
 * Runs the launch steps in a fixed order: backend configuration from the resource path, default
 * language, launch count, then the remote-configuration fetch.
 */
#include "AppDelegate.h"

#include "AppInfo.h"
#include "BackendClient.h"
#include "Bundle.h"
#include "Console.h"
#include "LanguageSwitcher.h"
#include "RemoteConfigHandler.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

AppDelegate::AppDelegate(UserDefaults &defaults, QString serviceConfigurationPath)
    : m_defaults(defaults), m_serviceConfigurationPath(std::move(serviceConfigurationPath))
{}

bool AppDelegate::applicationDidFinishLaunching()
{
    BackendClient::configure(m_serviceConfigurationPath);
    LanguageSwitcher::shared().setDefaultLanguage(QStringLiteral("en"));

    const AppInfo info(Bundle::main(), m_defaults);
    // An absent count reads as 0, so a first launch stores 1; a stored 3 becomes 4, and the print
    // reads the store again after the write.
    m_defaults.setInteger(UserDefaultsKeys::loadCount, info.loadCount() + 1);
    Console::print(QStringLiteral("loadcount: ") + QString::number(info.loadCount()));

    RemoteConfigHandler::shared().fetchRemoteConfig();
    return true;
}
