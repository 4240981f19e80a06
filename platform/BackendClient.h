#pragma once

#include <QString>

// The application backend. It is configured once per process from the service configuration
// among the app's resources: a JSON object whose "remoteConfigUrl" is where the remote
// configuration document lives.
namespace BackendClient {

// Applies the configuration in `serviceConfigurationPath`; returns false, changing nothing, when
// it was configured before or the file holds no usable configuration.
bool configure(const QString &serviceConfigurationPath);

bool isConfigured();

} // namespace BackendClient
