#include "AppDataSingleton.h"

#include "Bundle.h"
#include "OwnedByProcess.h"
#include "UserDefaults.h"

namespace {
AppData *instance = nullptr;
} // namespace

AppData *AppDataSingleton::create(QQmlEngine *, QJSEngine *)
{
    if (instance == nullptr)
        instance = new AppData(Bundle::main(), UserDefaults::standard(), upscaleEndpoint());
    return ownedByProcess(instance);
}

AppData *AppDataSingleton::existingInstance()
{
    return instance;
}

UpscaleEndpoint AppDataSingleton::upscaleEndpoint()
{
    UpscaleEndpoint endpoint = UpscaleEndpoint::configured();
    const QString host = qEnvironmentVariable("BRISVALE_UPSCALE_HOST");
    if (!host.isEmpty())
        endpoint.baseAddress = QUrl(host);
    bool isNumber = false;
    const int timeoutMs = qEnvironmentVariableIntValue("BRISVALE_UPSCALE_TIMEOUT_MS", &isNumber);
    if (isNumber && timeoutMs > 0)
        endpoint.timeout = std::chrono::milliseconds(timeoutMs);
    return endpoint;
}
