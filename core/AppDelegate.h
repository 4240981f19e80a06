#pragma once

#include <QString>

class UserDefaults;

// Runs once when launching has finished, before any screen or AppData exists.
class AppDelegate {
public:
    // `serviceConfigurationPath` is the backend's configuration among the app's resources.
    AppDelegate(UserDefaults &defaults, QString serviceConfigurationPath);

    // Configures the backend, sets the default UI language, counts the launch and starts the
    // remote-configuration fetch without waiting for it. Always true.
    bool applicationDidFinishLaunching();

private:
    UserDefaults &m_defaults;
    QString m_serviceConfigurationPath;
};
