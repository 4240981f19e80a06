#pragma once

#include <QByteArray>
#include <QImage>

namespace ImageCoding {

// JPEG bytes of `image` at `quality` in [0, 1], or empty data when it cannot be encoded.
QByteArray jpegData(const QImage &image, double quality);

} // namespace ImageCoding

#include <optional>

namespace ImageCoding {

// The largest picture that decoding accepts, in pixels: a 10x enlargement of the largest prepared
// photo (1024 x 1023) fits with room to spare; a header claiming more is refused before any
// pixel memory is taken.
inline constexpr qint64 maxDecodedPixels = 160'000'000;

// The image in `bytes`, or none when they are no whole image or claim more than `maxPixels`.
std::optional<QImage> decodeImage(const QByteArray &bytes, qint64 maxPixels = maxDecodedPixels);

} // namespace ImageCoding
