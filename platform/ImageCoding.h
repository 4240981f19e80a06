#pragma once

#include <QByteArray>
#include <QImage>

namespace ImageCoding {

// JPEG bytes of `image` at `quality` in [0, 1], or empty data when it cannot be encoded.
QByteArray jpegData(const QImage &image, double quality);

} // namespace ImageCoding
