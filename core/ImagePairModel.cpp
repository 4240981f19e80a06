/*
 * Stores and reads the upscale history as JSON, hashes and describes single pairs, and moves
 * stored image paths into the current documents directory. encodeList writes each pair as an
 * object with four fixed keys, and decodeList reads the same keys back. A list decodes all or
 * nothing, so a caller can tell a damaged history from an empty one.
 */
#include "ImagePairModel.h"

#include "Documents.h"
#include "JsonEncoding.h"

#include <QFileInfo>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString idKey = QStringLiteral("id");
const QString originalKey = QStringLiteral("originalImagePath");
const QString upscaledKey = QStringLiteral("upscaledImagePath");
const QString timestampKey = QStringLiteral("timestamp");

std::optional<ImagePairModel> decodeRecord(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value(idKey);
    const QJsonValue original = object.value(originalKey);
    const QJsonValue upscaled = object.value(upscaledKey);
    const QJsonValue timestamp = object.value(timestampKey);
    // A missing key reads as undefined and fails these tests, so a record lacking any field is
    // rejected; extra keys are ignored. The timestamp must be a JSON number, as encodeList writes
    // it.
    if (!id.isString() || !original.isString() || !upscaled.isString() || !timestamp.isDouble())
        return std::nullopt;
    return ImagePairModel{id.toString(), original.toString(), upscaled.toString(),
                          Timestamp{timestamp.toDouble()}};
}

} // namespace

std::optional<QByteArray> ImagePairModel::encodeList(const QList<ImagePairModel> &pairs)
{
    QJsonArray array;
    for (const ImagePairModel &pair : pairs) {
        array.append(QJsonObject{
            {idKey, pair.id},
            {originalKey, pair.originalImagePath},
            {upscaledKey, pair.upscaledImagePath},
            {timestampKey, pair.timestamp.secondsSinceReferenceDate},
        });
    }
    return JsonEncoding::encode(array);
}

std::optional<QList<ImagePairModel>> ImagePairModel::decodeList(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A top-level object or a parse error gives none, while "[]" gives an empty list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<ImagePairModel> pairs;
    for (const QJsonValue &element : document.array()) {
        std::optional<ImagePairModel> pair = decodeRecord(element);
        // One bad record discards the whole list rather than returning the readable part.
        if (!pair)
            return std::nullopt;
        pairs.append(std::move(*pair));
    }
    return pairs;
}

size_t qHash(const ImagePairModel &pair, size_t seed) noexcept
{
    // Combines all four members, the same ones the defaulted operator== compares.
    return qHashMulti(seed, pair.id, pair.originalImagePath, pair.upscaledImagePath,
                      pair.timestamp.secondsSinceReferenceDate);
}

QString currentImageLocation(const QString &storedPath)
{
    if (storedPath.isEmpty())
        return {};
    // The directory is dropped: "/old/Documents/a.jpg" becomes Documents::filePath("a.jpg").
    return Documents::filePath(QFileInfo(storedPath).fileName());
}

QString ImagePairModel::description() const
{
    // Seconds precision; " +0000" is appended as fixed text.
    const QString moment = timestamp.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                           QStringLiteral(" +0000");
    return QStringLiteral(
               "ImagePairModel(id: \"%1\", originalImagePath: \"%2\", upscaledImagePath: "
               "\"%3\", timestamp: %4)")
        .arg(id, originalImagePath, upscaledImagePath, moment);
}
