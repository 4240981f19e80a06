#include "UpscaledImageSaverSingleton.h"

#include "AppDataSingleton.h"
#include "PhotoAccessPrompt.h"
#include "UserDefaults.h"

#include <QJSEngine>

UpscaledImageSaver *UpscaledImageSaverSingleton::create(QQmlEngine *, QJSEngine *)
{
    UpscaledImageSaver *saver = &instance();
    // The process owns it, not any one engine.
    QJSEngine::setObjectOwnership(saver, QJSEngine::CppOwnership);
    return saver;
}

UpscaledImageSaver &UpscaledImageSaverSingleton::instance()
{
    // Never destroyed: a save may still be finishing while the process ends.
    static auto *library =
        new PhotoLibrary(UserDefaults::standard(), PhotoLibrary::defaultFolder(),
                         [](PhotoLibrary::PromptAnswer answer) {
                             PhotoAccessPrompt::instance().ask(std::move(answer));
                         });
    static auto *saver =
        new UpscaledImageSaver(*AppDataSingleton::create(nullptr, nullptr), *library);
    return *saver;
}
