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

// A JPEG is whole when it ends with its end-of-image marker; padding after it does no harm.
bool isWholeJpeg(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    while (!view.isEmpty() && (view.back() == '\0' || view.back() == '\n' || view.back() == '\r'))
        view.chop(1);
    return view.endsWith("\xFF\xD9");
}

// Qt refuses pictures over 128 MB by default; a tenfold result or a phone photo of 50 megapixels
// is more. The limit is process-wide; it is raised once so that the largest accepted picture fits
// at up to eight bytes a pixel (16-bit formats).
void allowLargestAcceptedPicture()
{
    static std::once_flag raised;
    std::call_once(raised, [] {
        QImageReader::setAllocationLimit(int((ImageCoding::maxDecodedPixels * 8 >> 20) + 1));
    });
}

// A reader over bytes in memory that hands pictures out upright.
struct UprightReader {
    explicit UprightReader(const QByteArray &bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setAutoTransform(true);
    }

    QBuffer buffer;
    QImageReader reader;
};

std::optional<ImageCoding::ImageHeader> judgedHeader(QImageReader &reader, const QByteArray &bytes,
                                                     const ImageCoding::DecodeRules &rules)
{
    const QSize stored = reader.size();
    if (stored.isEmpty() || qint64(stored.width()) * stored.height() > rules.maxPixels)
        return std::nullopt;
    const QByteArray format = reader.format();
    if (rules.jpegEndsTheData && format == "jpeg" && !isWholeJpeg(bytes))
        return std::nullopt;
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const bool turned = transformation.testFlag(QImageIOHandler::TransformationRotate90);
    return ImageCoding::ImageHeader{turned ? stored.transposed() : stored, format, transformation};
}

} // namespace

std::optional<ImageCoding::ImageHeader> ImageCoding::readImageHeader(const QByteArray &bytes,
                                                                     const DecodeRules &rules)
{
    UprightReader upright(bytes);
    return judgedHeader(upright.reader, bytes, rules);
}

std::optional<QImage> ImageCoding::decodeImage(const QByteArray &bytes,
                                               const DecodeOptions &options)
{
    UprightReader upright(bytes);
    QImageReader &reader = upright.reader;
    const std::optional<ImageHeader> header = judgedHeader(reader, bytes, options.rules);
    if (!header)
        return std::nullopt;
    allowLargestAcceptedPicture();
    // The reader scales before it turns, so the size is given in the stored orientation.
    if (options.scaledSize.isValid()) {
        const bool turned =
            header->transformation.testFlag(QImageIOHandler::TransformationRotate90);
        reader.setScaledSize(turned ? options.scaledSize.transposed() : options.scaledSize);
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}
