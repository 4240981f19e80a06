#include "LargeHistory.h"

#include "Documents.h"
#include "ImageCoding.h"
#include "ImageUpscalerService.h"
#include "SyntheticPhoto.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtConcurrent>
#include <QUuid>

namespace {

struct Variant {
    QByteArray original;
    QByteArray upscaled;
};

// A prepared photo and its tenfold enlargement, both as the app writes them. Photos of different
// sizes differ in their pixels, so the history shows different pictures.
Variant makeVariant(int photoWidth)
{
    const QImage photo = makeSyntheticPhoto(photoWidth, photoWidth * 3 / 4);
    const QImage enlarged = photo.scaled(largeResultWidth, largeResultHeight, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation);
    return {ImageCoding::jpegData(photo, 1.0), ImageCoding::jpegData(enlarged, 1.0)};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

LargeHistory makeLargeHistory(int count)
{
    QElapsedTimer clock;
    clock.start();
    LargeHistory history;
    // Onboarding done, as the page's link leaves it with no answers, so the launch shows the tabs.
    UserDefaults::standard().setString(UserDefaultsKeys::onboardPrefs, QStringLiteral("%7B%7D"));
    const QList<int> photoWidths = {1024, 1100, 960, 1180};
    const QList<Variant> variants = QtConcurrent::blockingMapped(photoWidths, makeVariant);

    ImageUpscalerService service(UserDefaults::standard());
    for (int number = 0; number < count; ++number) {
        const Variant &variant = variants[number % variants.size()];
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString original = Documents::filePath(id + QStringLiteral("_original.jpg"));
        const QString upscaled = Documents::filePath(id + QStringLiteral("_upscaled.png"));
        if (!writeFile(original, variant.original) || !writeFile(upscaled, variant.upscaled))
            return {};
        service.storeImagePair(ImagePairModel{id, original, upscaled, Timestamp{7.5e8 + number}});
        history.bytesOnDisk += variant.original.size() + variant.upscaled.size();
        history.sampleFile = upscaled;
    }
    history.count = count;
    history.secondsToMake = double(clock.elapsed()) / 1000;
    return history;
}
