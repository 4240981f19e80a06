/*
 * Sets the upscale tab's states through the AppData singleton: a picked synthetic photo or none,
 * and image pair values whose files exist or not.
 */
#include "UpscaleRoadFixture.h"

#include "AppDataSingleton.h"
#include "Documents.h"
#include "SyntheticPhoto.h"

#include <QUuid>

namespace {

AppData &appData()
{
    return *AppDataSingleton::create(nullptr, nullptr);
}

} // namespace

void UpscaleRoadFixture::setPhotoPicked(bool picked)
{
    appData().setSelectedImage(picked ? makeSyntheticPhoto(1024, 768) : QImage());
}

QVariant UpscaleRoadFixture::makePair(bool withFiles)
{
    // A fresh UUID stem keeps each pair's file names apart from those of earlier calls.
    const QString stem = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString original = Documents::filePath(stem + QStringLiteral("_original.jpg"));
    const QString upscaled = Documents::filePath(stem + QStringLiteral("_upscaled.png"));
    if (withFiles) {
        // The enlarged image is the sharp one; the picked photo is a quarter of its size.
        const QImage photo = makeSyntheticPhoto(1400, 1000);
        // 1400x1000 scaled to 350x250 is a quarter on each side.
        photo.scaled(350, 250, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(original, "JPEG", 90);
        photo.save(upscaled, "PNG");
    }
    return QVariant::fromValue(ImagePairModel{stem, original, upscaled, Timestamp{0}});
}
