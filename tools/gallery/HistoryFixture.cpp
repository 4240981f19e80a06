/*
 * Rebuilds the stored upscale history for gallery shots. It clears the stored pairs, then for each
 * number writes a hue-shifted copy of one synthetic landscape to a numbered file in the documents
 * directory and stores one image pair for it, each an hour newer than the last. Finally it has
 * AppData reload its history.
 */
#include "HistoryFixture.h"

#include "AppDataSingleton.h"
#include "Documents.h"
#include "SyntheticPhoto.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QColor>
#include <QFile>

namespace {

QString upscaledName(int number)
{
    return QStringLiteral("GALLERY-HISTORY-%1_upscaled.png").arg(number);
}

// The same landscape in another light for each result, so the cells are told apart.
QImage tinted(const QImage &photo, int degrees)
{
    QImage image = photo.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = QColor::fromRgb(line[x]).toHsv();
            // hue() is -1 for grey pixels, so it is clamped to 0 before shifting; the sum wraps,
            // e.g. hue 300 shifted by 140 gives 80.
            line[x] = QColor::fromHsv((std::max(colour.hue(), 0) + degrees) % 360,
                                      colour.saturation(), colour.value())
                          .rgb();
        }
    }
    return image;
}

} // namespace

void HistoryFixture::storeHistory(int count, int missing)
{
    static const QImage photo = makeSyntheticPhoto(1200, 900);
    UserDefaults::standard().remove(UserDefaultsKeys::imagePairs);
    AppData *appData = AppDataSingleton::create(nullptr, nullptr);
    for (int number = 0; number < count; ++number) {
        const QString path = Documents::filePath(upscaledName(number));
        // Removed first, so the entry left without a file never finds one from an earlier call.
        QFile::remove(path);
        // `missing` counts from the newest: with count 5 and missing 0, number 4 gets no file; -1
        // never matches.
        if (count - 1 - number != missing)
            tinted(photo, number * 70).save(path, "JPEG", 90);
        appData->imageUpscalerManager().storeImagePair(
            ImagePairModel{QStringLiteral("GALLERY-HISTORY-%1").arg(number), QString(), path,
                           Timestamp{7.2e8 + number * 3600.0}});
    }
    appData->reloadHistory();
}
