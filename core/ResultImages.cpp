#include "ResultImages.h"

#include "Console.h"
#include "ImageCoding.h"

#include "Queues.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

namespace {

struct LoadedImages {
    QImage original;
    QImage upscaled;
};

// The whole file that `storedPath` names in today's documents directory, or none after printing
// the line that names it.
std::optional<QByteArray> readDocument(const QString &storedPath)
{
    QFile file(currentImageLocation(storedPath));
    if (storedPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        Console::print(QStringLiteral("image not found for: "), QFileInfo(storedPath).fileName());
        return std::nullopt;
    }
    return file.readAll();
}

QImage decoded(const std::optional<QByteArray> &bytes)
{
    return bytes ? ImageCoding::decodeImage(*bytes).value_or(QImage()) : QImage();
}

LoadedImages loadImages(const QString &originalPath, const QString &upscaledPath)
{
    // Read one after the other, so the console names a missing picked photo first; decoded side
    // by side, since a tenfold result takes a second on its own.
    const std::optional<QByteArray> originalBytes = readDocument(originalPath);
    const std::optional<QByteArray> upscaledBytes = readDocument(upscaledPath);
    QFuture<QImage> original =
        QtConcurrent::run([originalBytes] { return decoded(originalBytes); });
    QImage upscaled = decoded(upscaledBytes);
    return {original.result(), std::move(upscaled)};
}

} // namespace

void ResultImages::load(const std::optional<ImagePairModel> &pair)
{
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    m_originalImage = QImage();
    m_upscaledImage = QImage();
    emit imagesChanged();

    const QString originalPath = pair ? pair->originalImagePath : QString();
    const QString upscaledPath = pair ? pair->upscaledImagePath : QString();
    whenFinished(QtConcurrent::run(loadImages, originalPath, upscaledPath), this,
                 [this, generation](const LoadedImages &loaded) {
                     if (generation != m_generation)
                         return;
                     m_isLoading = false;
                     m_originalImage = loaded.original;
                     m_upscaledImage = loaded.upscaled;
                     emit imagesChanged();
                 });
}
