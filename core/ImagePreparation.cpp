#include "ImagePreparation.h"

#include "Console.h"
#include "DoubleDescription.h"
#include "ImageCoding.h"
#include "JpegReencoding.h"

#include <QFile>
#include <QPainter>
#include <QtConcurrent>
#include <QtMath>

namespace {

constexpr double tallImageHeight = 700;
constexpr qsizetype jpegByteLimit = 200 * 1024;
constexpr double qualityStep = 0.1;

QString kilobytes(qsizetype bytes)
{
    return QString::number(bytes / 1024);
}

void printOriginalSize(qsizetype jpegBytes)
{
    Console::print(QStringLiteral("Original Image - Size: ") + kilobytes(jpegBytes) +
                   QStringLiteral(" KB"));
}

// Each side in double precision, the division first: 300 x 200 becomes 1024 x 682.6666666666667,
// where multiplying first would give 682.6666666666666.
QSizeF drawingSize(const QSizeF &size, double targetWidth)
{
    if (size.height() < size.width())
        return {targetWidth, (targetWidth / size.width()) * size.height()};
    return {(tallImageHeight / size.height()) * size.width(), tallImageHeight};
}

QSize canvasPixels(const QSizeF &drawing)
{
    return {qCeil(drawing.width()), qCeil(drawing.height())};
}

struct ResizedImage {
    PointImage image;
    QByteArray qualityOneJpeg;
};

// Console lines kept back until the lines before them are known, so that the work they report on
// can run meanwhile.
using ConsoleLines = QStringList;

void printLines(const ConsoleLines &lines)
{
    for (const QString &line : lines)
        Console::print(line);
}

// Draws `source`, a picture of `size` points at any resolution, as resizeImage describes, adding
// its console lines to `lines`. The quality-1.0 JPEG made for the console is handed back, so the
// preparation need not encode the same pixels twice.
std::optional<ResizedImage> drawResized(const QImage &source, const QSizeF &size,
                                        double targetWidth, ConsoleLines &lines)
{
    lines << QStringLiteral("Original Image - WIDTH: ") + doubleDescription(size.width())
          << QStringLiteral("Original Image - HEIGHT: ") + doubleDescription(size.height());
    const QSizeF newSize = drawingSize(size, targetWidth);
    const QSize pixels = canvasPixels(newSize);
    if (source.isNull())
        return std::nullopt;
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    // Shrinking averages every source pixel into the result; the painter's bilinear filter alone
    // would skip most of them and alias fine detail.
    const bool shrinks = source.width() > pixels.width() || source.height() > pixels.height();
    const QImage drawn =
        shrinks ? source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : source;
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), newSize), drawn);
    }
    QByteArray jpeg = ImageCoding::jpegData(canvas, 1.0);
    lines << QStringLiteral("Scaled Down Image - WIDTH: ") + doubleDescription(newSize.width())
          << QStringLiteral("Scaled Down Image - HEIGHT: ") + doubleDescription(newSize.height())
          << QStringLiteral("Scaled Down Image - SIZE: ") + kilobytes(jpeg.size()) +
                 QStringLiteral(" KB");
    return ResizedImage{{std::move(canvas), newSize}, std::move(jpeg)};
}

// Lowers the quality until the data hold at most 204,800 bytes. The quality is stepped down by
// repeated subtraction, never recomputed, so its tenth value is still just above zero and a
// picture that never fits is encoded eleven times; the last data are used even then.
std::optional<PreparedImage> compress(const ResizedImage &resized, ConsoleLines &lines)
{
    QByteArray data = resized.qualityOneJpeg;
    if (data.isEmpty())
        return std::nullopt;
    if (data.size() > jpegByteLimit) {
        double quality = 1.0;
        do {
            quality -= qualityStep;
            data = ImageCoding::jpegData(resized.image.pixels, quality);
            lines << QStringLiteral("Compressed Image - Size: ") + kilobytes(data.size()) +
                         QStringLiteral(" KB at quality: ") + doubleDescription(quality);
        } while (quality > 0 && data.size() > jpegByteLimit);
    }
    if (data.isEmpty())
        return std::nullopt;
    std::optional<QImage> image = ImageCoding::decodeImage(data);
    if (!image)
        return std::nullopt;
    return PreparedImage{std::move(*image), std::move(data)};
}

std::optional<PreparedImage> finishPreparation(const QImage &source, const QSizeF &size,
                                               ConsoleLines &lines)
{
    const std::optional<ResizedImage> resized =
        drawResized(source, size, preparedImageWidth, lines);
    if (!resized)
        return std::nullopt;
    return compress(*resized, lines);
}

// Picks the reduction (1/2, 1/4 or 1/8: libjpeg's DCT scales, and the blocks averaged from a
// full decode) that keeps the reduced picture at least as large as the canvas, so the final
// resampling still has every detail it can show.
int jpegShrinkFactor(const QSize &picture, const QSize &canvas)
{
    for (const int factor : {8, 4, 2}) {
        const int width = (picture.width() + factor - 1) / factor;
        const int height = (picture.height() + factor - 1) / factor;
        if (width >= canvas.width() && height >= canvas.height())
            return factor;
    }
    return 1;
}

// A picked photo may carry more after its picture, such as a motion photo's video.
constexpr ImageCoding::DecodeRules pickedPhoto{.jpegEndsTheData = false};

QImage readUpright(const QByteArray &bytes, const QSize &scaledSize = {})
{
    return ImageCoding::decodeImage(bytes, {.rules = pickedPhoto, .scaledSize = scaledSize})
        .value_or(QImage());
}

qsizetype qualityOneJpegSize(const QImage &image)
{
    return ImageCoding::jpegData(image, 1.0).size();
}

} // namespace

std::optional<PointImage> resizeImage(const QImage &image, double targetWidth)
{
    ConsoleLines lines;
    std::optional<ResizedImage> resized =
        drawResized(image, QSizeF(image.size()), targetWidth, lines);
    printLines(lines);
    if (!resized)
        return std::nullopt;
    return std::move(resized->image);
}

std::optional<QImage> prepareImage(const QImage &image)
{
    printOriginalSize(qualityOneJpegSize(image));
    ConsoleLines lines;
    std::optional<PreparedImage> prepared = finishPreparation(image, QSizeF(image.size()), lines);
    printLines(lines);
    if (!prepared)
        return std::nullopt;
    return std::move(prepared->image);
}

std::optional<PreparedImage> prepareImageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();

    const std::optional<ImageCoding::ImageHeader> header =
        ImageCoding::readImageHeader(bytes, pickedPhoto);
    if (!header)
        return std::nullopt;
    const QSize upright = header->uprightSize;
    const QSize canvas = canvasPixels(drawingSize(QSizeF(upright), preparedImageWidth));
    const int shrink = header->format == "jpeg" ? jpegShrinkFactor(upright, canvas) : 1;

    // The full-size JPEG only feeds the first console line, so it is made beside the drawing,
    // whose lines wait for it.
    QImage source;
    QFuture<std::optional<qsizetype>> originalSize;
    const QSize scaled = JpegReencoding::reducedSize(upright, shrink);
    // One decode gives both: the full-size picture is counted as it is re-encoded, and the
    // drawing starts from it reduced (an upright photo exactly as the reader reduces it).
    std::optional<JpegReencoding::ReencodedPhoto> once =
        shrink > 1 ? JpegReencoding::reencodeOnce(bytes, 1.0, header->transformation, shrink)
                   : std::nullopt;
    if (once) {
        source = once->reduced.isNull() ? readUpright(bytes, scaled) : std::move(once->reduced);
        originalSize = once->reencodedSize;
    } else if (shrink > 1) {
        originalSize = QtConcurrent::run(
            [bytes] { return std::optional(qualityOneJpegSize(readUpright(bytes))); });
        source = readUpright(bytes, scaled);
    } else {
        source = readUpright(bytes);
        originalSize =
            QtConcurrent::run([source] { return std::optional(qualityOneJpegSize(source)); });
    }
    if (source.isNull()) {
        originalSize.waitForFinished();
        return std::nullopt;
    }
    ConsoleLines lines;
    std::optional<PreparedImage> prepared = finishPreparation(source, QSizeF(upright), lines);
    const std::optional<qsizetype> originalBytes = originalSize.result();
    printOriginalSize(originalBytes ? *originalBytes : qualityOneJpegSize(readUpright(bytes)));
    printLines(lines);
    return prepared;
}
