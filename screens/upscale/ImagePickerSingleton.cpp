#include "ImagePickerSingleton.h"

#include "AppDataSingleton.h"
#include "Queues.h"
#include "TestSeams.h"

#include <QJSEngine>

ImagePickerSingleton *ImagePickerSingleton::create(QQmlEngine *, QJSEngine *)
{
    static auto *picker = new ImagePickerSingleton(*AppDataSingleton::create(nullptr, nullptr));
    // The process owns it, not any one engine.
    QJSEngine::setObjectOwnership(picker, QJSEngine::CppOwnership);
    return picker;
}

bool ImagePickerSingleton::answerFromScript()
{
    const std::optional<QUrl> answer = TestSeams::photoPickerAnswer();
    if (!answer)
        return false;
    MainQueue::async(
        [this, file = *answer] {
            if (file.isEmpty())
                cancel();
            else
                pick(file);
        },
        this);
    return true;
}
