/*
 * Keeps one handler over the shared remote configuration and starts a fetch-and-activate whose
 * outcome is only printed.
 */
#include "RemoteConfigHandler.h"

#include "Console.h"
#include "RemoteConfig.h"

RemoteConfigHandler &RemoteConfigHandler::shared()
{
    static RemoteConfigHandler handler(RemoteConfig::shared());
    return handler;
}

void RemoteConfigHandler::fetchRemoteConfig()
{
    Console::print(QStringLiteral("App Store build"));
    // Settings of zero seconds are set again before each fetch.
    remoteConfig.setSettings({std::chrono::seconds(0)});
    remoteConfig.fetchAndActivate([](RemoteConfig::FetchStatus status,
                                     const std::optional<Error> &error) {
        // Any status but Error counts as success and prints one line; an error prints two, with a
        // fallback text when no error object comes.
        if (status != RemoteConfig::FetchStatus::Error) {
            Console::print(QStringLiteral("Remote Config fetched and activated!"));
            return;
        }
        Console::print(QStringLiteral("Remote Config not fetched"));
        Console::print(QStringLiteral("Error: ") + (error ? error->localizedDescription
                                                          : QStringLiteral("No error available.")));
    });
}
