/*
 * Builds, once, the process-wide saver over the shared AppData and a PhotoLibrary whose access
 * question goes to PhotoAccessPrompt, and returns that same instance to every QML engine.
 */
#include "UpscaledImageSaverSingleton.h"

#include "AppDataSingleton.h"
#include "OwnedByProcess.h"
#include "PhotoAccessPrompt.h"
#include "UserDefaults.h"

UpscaledImageSaver *UpscaledImageSaverSingleton::create(QQmlEngine *, QJSEngine *)
{
    return ownedByProcess(&instance());
}

UpscaledImageSaver &UpscaledImageSaverSingleton::instance()
{
    // Never destroyed: a save may still be finishing while the process ends.
    static auto *library =
        new PhotoLibrary(UserDefaults::standard(), PhotoLibrary::defaultFolder(),
                         [](PhotoLibrary::PromptAnswer answer) {
                             // Every library request for access goes through the one prompt
                             // singleton, so saves share its question.
                             PhotoAccessPrompt::instance().ask(std::move(answer));
                         });
    static auto *saver =
        new UpscaledImageSaver(*AppDataSingleton::create(nullptr, nullptr), *library);
    return *saver;
}
