#include "ImageCoding.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

QByteArray ImageCoding::jpegData(const QImage &image, double quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(std::clamp(quality, 0.0, 1.0) * 100.0)));
    if (!writer.write(image))
        return {};
    return bytes;
}
