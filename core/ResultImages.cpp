/*
 * Reads the two result pictures on the thread pool, then decodes each there at the size that
 * covers the display area. load bumps a generation that every finished read and decode compares,
 * so work from an earlier load is dropped. m_decodesRunning counts this load's decodes, and
 * imagesChanged is emitted only when it is back at zero; decodingSize remembers what was asked so
 * only a larger area decodes again.
 */
#include "ResultImages.h"

#include "Console.h"
#include "ImageCoding.h"
#include "Queues.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

struct ReadFile {
    QByteArray bytes;
    QSize fullSize;
};

struct ReadFiles {
    ReadFile original;
    ReadFile upscaled;
};

// The file that `storedPath` names in today's documents directory with the size of the picture
// in it (empty when its header is refused), or nothing after printing the line that names it.
ReadFile readDocument(const QString &storedPath)
{
    QFile file(currentImageLocation(storedPath));
    // An empty stored path is refused before opening and prints the same line as an unreadable
    // file.
    if (storedPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Console::print(QStringLiteral("image not found for: "), QFileInfo(storedPath).fileName());
        return {};
    }
    ReadFile read{file.readAll(), {}};
    // Bytes whose header is refused are cleared and fullSize stays empty, so decodeForDisplay
    // skips the picture and the placeholder shows.
    if (const std::optional<ImageCoding::ImageHeader> header =
            ImageCoding::readImageHeader(read.bytes))
        read.fullSize = header->uprightSize;
    else
        read.bytes.clear();
    return read;
}

// Read one after the other, so the console names a missing picked photo first.
ReadFiles readFiles(const QString &originalPath, const QString &upscaledPath)
{
    ReadFile original = readDocument(originalPath);
    return {std::move(original), readDocument(upscaledPath)};
}

} // namespace

QSize ResultImages::decodedSize(QSize fullSize, QSize displaySize)
{
    // Either size empty returns the full size unchanged.
    if (fullSize.isEmpty() || displaySize.isEmpty())
        return fullSize;
    // The larger ratio covers both sides: 4000x3000 in 1000x500 gives 0.25 and 0.1667, so
    // 1000x750; the clamp keeps each side between the area's and the picture's.
    const double scale = std::max(double(displaySize.width()) / fullSize.width(),
                                  double(displaySize.height()) / fullSize.height());
    // An area at least as large in one direction gets the full size; pictures are never enlarged.
    if (scale >= 1)
        return fullSize;
    return {
        std::clamp(int(std::ceil(fullSize.width() * scale)), displaySize.width(), fullSize.width()),
        std::clamp(int(std::ceil(fullSize.height() * scale)), displaySize.height(),
                   fullSize.height())};
}

void ResultImages::load(const std::optional<ImagePairModel> &pair)
{
    // Callbacks of earlier loads carry an older generation and return untouched.
    const quint64 generation = ++m_generation;
    m_reading = true;
    // Decodes of the previous load are forgotten here; their callbacks fail the generation check
    // and never decrement the count.
    m_decodesRunning = 0;
    m_original = {};
    m_upscaled = {};
    // Emitted at once so the screen drops the previous pictures while reading.
    emit imagesChanged();

    const QString originalPath = pair ? pair->originalImagePath : QString();
    const QString upscaledPath = pair ? pair->upscaledImagePath : QString();
    // No pair reads two empty paths, which readDocument refuses.
    whenFinished(QtConcurrent::run(readFiles, originalPath, upscaledPath), this,
                 [this, generation](const ReadFiles &read) {
                     if (generation != m_generation)
                         return;
                     m_reading = false;
                     m_original.bytes = read.original.bytes;
                     m_original.fullSize = read.original.fullSize;
                     m_upscaled.bytes = read.upscaled.bytes;
                     m_upscaled.fullSize = read.upscaled.fullSize;
                     decodeForDisplay();
                     // Emits here only when no decode started, such as with the area still unknown
                     // or no readable pictures; otherwise the last decoded call emits.
                     if (m_decodesRunning == 0)
                         emit imagesChanged();
                 });
}

void ResultImages::setDisplaySize(QSize size)
{
    if (m_displaySize == size)
        return;
    m_displaySize = size;
    // During reading only the size is kept; the read callback decodes with it.
    if (!m_reading)
        decodeForDisplay();
}

bool ResultImages::isLoading() const
{
    const auto waiting = [](const Picture &picture) {
        // A picture with a size but no image is still waiting; a failed decode resets it to empty,
        // so it stops counting.
        return !picture.fullSize.isEmpty() && picture.image.isNull();
    };
    return m_reading || waiting(m_original) || waiting(m_upscaled);
}

void ResultImages::decodeForDisplay()
{
    // Nothing decodes before the area is known; setDisplaySize starts it later.
    if (m_displaySize.isEmpty())
        return;
    for (Picture *picture : {&m_original, &m_upscaled}) {
        if (picture->fullSize.isEmpty())
            continue;
        const QSize size = decodedSize(picture->fullSize, m_displaySize);
        // A picture decoded larger than needed is drawn scaled down; only growth decodes again.
        if (picture->decodingSize.width() >= size.width() &&
            picture->decodingSize.height() >= size.height())
            continue;
        decode(*picture, size);
    }
}

void ResultImages::decode(Picture &picture, QSize size)
{
    // Set before the task starts, so a second call for the same area starts no second decode.
    picture.decodingSize = size;
    ++m_decodesRunning;
    const quint64 generation = m_generation;
    whenFinished(
        QtConcurrent::run([bytes = picture.bytes, size] {
            return ImageCoding::decodeImage(bytes, {.scaledSize = size}).value_or(QImage());
        }),
        this, [this, &picture, generation, size](const QImage &image) {
            // A stale callback leaves m_decodesRunning alone; load already reset it.
            if (generation == m_generation)
                decoded(picture, size, image);
        });
}

void ResultImages::decoded(Picture &picture, QSize size, const QImage &image)
{
    // With 800x600 running and 1200x900 started after the area grew, the 800x600 result arrives
    // with a size that no longer matches decodingSize and only lowers the count.
    --m_decodesRunning;
    // A later decode for a larger area replaces this one.
    if (picture.decodingSize == size) {
        // Resetting the whole picture also empties fullSize, so isLoading and decodeForDisplay
        // skip it afterwards.
        if (image.isNull()) {
            // Bytes that do not decode after all show the placeholder.
            picture = {};
        } else {
            picture.image = image;
        }
    }
    if (m_decodesRunning == 0)
        emit imagesChanged();
}
