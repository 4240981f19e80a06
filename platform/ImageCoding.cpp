#include "ImageCoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <mutex>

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

namespace {

// Qt's JPEG reader fills a cut-off file with grey instead of failing, so a JPEG must end with its
// end-of-image marker to count as whole.
bool isWholeJpeg(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    while (!view.isEmpty() && (view.back() == '\0' || view.back() == '\n' || view.back() == '\r'))
        view.chop(1);
    return view.endsWith("\xFF\xD9");
}

} // namespace

std::optional<QImage> ImageCoding::decodeImage(const QByteArray &bytes, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels)
        return std::nullopt;
    if (reader.format() == "jpeg" && !isWholeJpeg(bytes))
        return std::nullopt;
    // The reader's allocation limit is process-wide; raise it once so the largest accepted
    // picture fits at up to eight bytes a pixel (16-bit formats).
    static std::once_flag raised;
    std::call_once(raised,
                   [] { QImageReader::setAllocationLimit(int((maxDecodedPixels * 8 >> 20) + 1)); });
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}
