#pragma once

#include "Timestamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One finished upscale: the picked and the enlarged image's files and when the pair was made.
struct ImagePairModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString originalImagePath MEMBER originalImagePath CONSTANT)
    Q_PROPERTY(QString upscaledImagePath MEMBER upscaledImagePath CONSTANT)
    Q_PROPERTY(QDateTime timestamp READ timestampDateTime CONSTANT)

public:
    QString id;
    QString originalImagePath;
    QString upscaledImagePath;
    Timestamp timestamp;

    friend bool operator==(const ImagePairModel &, const ImagePairModel &) = default;

    QDateTime timestampDateTime() const { return timestamp.toDateTime(); }

    // One line naming the type and each field with its value, for the console.
    QString description() const;

    // The history's stored form: a compact JSON array of records, oldest first.
    static std::optional<QByteArray> encodeList(const QList<ImagePairModel> &pairs);
    // None when the bytes are not a JSON array of complete records.
    static std::optional<QList<ImagePairModel>> decodeList(const QByteArray &json);
};

Q_DECLARE_METATYPE(ImagePairModel)

size_t qHash(const ImagePairModel &pair, size_t seed = 0) noexcept;

// Where a stored image path points now: its file name inside the current documents directory,
// so paths written by an earlier installation still lead to their files. Empty for an empty path.
QString currentImageLocation(const QString &storedPath);
