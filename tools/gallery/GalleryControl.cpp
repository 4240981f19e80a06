#include "GalleryControl.h"

#include "AppDataSingleton.h"
#include "ScaleTypes.h"

void GalleryControl::setHDScale(const QString &rawValue)
{
    const std::optional<ScaleTypes> scale = ScaleTypes::fromRawValue(rawValue);
    AppData *appData = AppDataSingleton::create(nullptr, nullptr);
    if (scale)
        appData->setHDScale(*scale);
}
