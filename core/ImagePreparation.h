#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// A drawn picture with its size in points. A drawing size may be fractional where pixels cannot
// be; the pixels then cover it rounded up, the last row or column only partly painted.
struct PointImage {
    QImage pixels;
    QSizeF size;
};

// A picked photo made ready for upload: the JPEG data that the preparation ended with and the
// image decoded from them.
struct PreparedImage {
    QImage image;
    QByteArray jpegData;
};

// The width that prepared photos are redrawn at when they are wider than high.
inline constexpr double preparedImageWidth = 1024;

// Redraws `image` `targetWidth` points wide when it is strictly wider than high, else 700 points
// high, keeping its proportions and enlarging small pictures too, on a transparent canvas at
// scale 1. Prints the sizes before and after and the new picture's JPEG size at quality 1.0.
std::optional<PointImage> resizeImage(const QImage &image, double targetWidth);

// Redraws `image` as resizeImage does at 1024 points and encodes it as JPEG, lowering the
// quality in steps of 0.1 while the data exceed 204,800 bytes; the image decoded from the last
// data, or none when a step fails. Prints each step's sizes.
std::optional<QImage> prepareImage(const QImage &image);

// The photo in the file at `path`, turned upright as its EXIF orientation says, prepared as
// prepareImage does with the same console lines; none, printing nothing, when the file cannot be
// read, holds no image or a picture over ImageCoding::maxDecodedPixels. A large colour JPEG is
// decoded once, whichever way it is turned: its full-size re-encoding is counted, and the
// drawing's source is reduced from the same decode (upright, exactly as the reader's own reduced
// decode, so its prepared bytes do not change; turned, by averaging the rows).
std::optional<PreparedImage> prepareImageFile(const QString &path);
