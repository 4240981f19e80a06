/*
 * Makes one AppData, on the first create call, from the main bundle, the standard store and the
 * configured endpoint, and hands that same object to every QML engine.
 */
#include "AppDataSingleton.h"

#include "Bundle.h"
#include "UserDefaults.h"

#include <QJSEngine>

namespace {
AppData *instance = nullptr;
} // namespace

AppData *AppDataSingleton::create(QQmlEngine *, QJSEngine *)
{
    if (instance == nullptr)
        instance =
            new AppData(Bundle::main(), UserDefaults::standard(), UpscaleEndpoint::configured());
    // The process owns it, not any one engine.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

AppData *AppDataSingleton::existingInstance()
{
    return instance;
}
