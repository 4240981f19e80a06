// The history half of ImageUpscalerService: the image files and the stored list of pairs.
#include "ImageUpscalerService.h"

#include "Console.h"
#include "Documents.h"
#include "ImageCoding.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr double fileJpegQuality = 1.0;

// Tries ".unreadable.1", ".unreadable.2" and so on, returning the first absent key, so an earlier
// set-aside history is never overwritten.
QString unusedAsideKey(const QVariantMap &values)
{
    for (int n = 1;; ++n) {
        QString key =
            UserDefaultsKeys::imagePairs + QStringLiteral(".unreadable.") + QString::number(n);
        if (!values.contains(key))
            return key;
    }
}

} // namespace

QString ImageUpscalerService::saveImageToDocuments(const QImage &image, const QString &fileName)
{
    const QByteArray jpeg = ImageCoding::jpegData(image, fileJpegQuality);
    // A failed encode gives the same empty path as a failed write, which callers read as failure.
    if (jpeg.isEmpty())
        return {};
    return saveJpegToDocuments(jpeg, fileName);
}

QString ImageUpscalerService::saveJpegToDocuments(const QByteArray &jpeg, const QString &fileName)
{
    QFile file(Documents::filePath(fileName));
    // A short write counts as failure, as does a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(jpeg) != jpeg.size()) {
        Console::print(QStringLiteral("Error saving image: ") + file.errorString());
        return {};
    }
    file.close();
    Console::print(QStringLiteral("Saved ") + fileName + QStringLiteral(" to documents directory"));
    return QFileInfo(file).absoluteFilePath();
}

QList<ImagePairModel> ImageUpscalerService::loadImagePairs() const
{
    const std::optional<QByteArray> stored = m_defaults.data(UserDefaultsKeys::imagePairs);
    if (!stored)
        return {};
    // Undecodable history reads as empty here; the stored list is oldest first, so it is reversed
    // to put the newest first.
    QList<ImagePairModel> pairs =
        ImagePairModel::decodeList(*stored).value_or(QList<ImagePairModel>{});
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

void ImageUpscalerService::storeImagePair(const ImagePairModel &pair) const
{
    bool stored = false;
    QString asideKey;
    // One locked read-append-write, so two stores that overlap never drop a record.
    m_defaults.update([&](QVariantMap &values) {
        const QVariant old = values.value(UserDefaultsKeys::imagePairs);
        const std::optional<QByteArray> oldData = UserDefaults::toData(old);
        std::optional<QList<ImagePairModel>> pairs =
            oldData ? ImagePairModel::decodeList(*oldData) : std::nullopt;
        // A value that is present but undecodable, including one that is not bytes, is unreadable;
        // an absent key is simply an empty history.
        const bool unreadable = old.isValid() && !pairs;
        if (!pairs)
            pairs.emplace();
        pairs->append(pair);
        const std::optional<QByteArray> encoded = ImagePairModel::encodeList(*pairs);
        // An encoding failure leaves the stored values untouched and prints nothing.
        if (!encoded)
            return;
        if (unreadable) {
            // Chosen inside the same locked update, so no other store can take the key before the
            // old value is inserted under it.
            asideKey = unusedAsideKey(values);
            values.insert(asideKey, old);
        }
        values.insert(UserDefaultsKeys::imagePairs, *encoded);
        stored = true;
    });
    // Printed after update returns, outside the locked step.
    if (!asideKey.isEmpty())
        Console::print(QStringLiteral("Kept the unreadable history aside under ") + asideKey);
    if (stored)
        Console::print(QStringLiteral("stored: ImagePairMetadata"));
}
