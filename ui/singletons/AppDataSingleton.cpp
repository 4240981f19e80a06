#include "AppDataSingleton.h"

#include "Bundle.h"
#include "TestSeams.h"
#include "UserDefaults.h"

#include <QJSEngine>

namespace {
AppData *instance = nullptr;
} // namespace

AppData *AppDataSingleton::create(QQmlEngine *, QJSEngine *)
{
    if (instance == nullptr)
        instance = new AppData(Bundle::main(), UserDefaults::standard(), upscaleEndpoint());
    // The process owns it, not any one engine.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

AppData *AppDataSingleton::existingInstance()
{
    return instance;
}

UpscaleEndpoint AppDataSingleton::upscaleEndpoint()
{
    return TestSeams::upscaleEndpoint();
}
