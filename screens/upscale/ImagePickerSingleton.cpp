#include "ImagePickerSingleton.h"

#include "AppDataSingleton.h"
#include "OwnedByProcess.h"
#include "Queues.h"
#include "TestSeams.h"

ImagePickerSingleton *ImagePickerSingleton::create(QQmlEngine *, QJSEngine *)
{
    static auto *picker = new ImagePickerSingleton(*AppDataSingleton::create(nullptr, nullptr));
    return ownedByProcess(picker);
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
