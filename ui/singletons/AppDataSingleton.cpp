/*
 * Builds one AppData for the process on the first create call and hands that same pointer to every
 * engine that asks after it.
 */
#include "AppDataSingleton.h"

#include "Bundle.h"
#include "OwnedByProcess.h"
#include "TestSeams.h"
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
    // Null until create has run once.
    return instance;
}

UpscaleEndpoint AppDataSingleton::upscaleEndpoint()
{
    return TestSeams::upscaleEndpoint();
}
