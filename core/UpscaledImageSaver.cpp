#include "UpscaledImageSaver.h"

#include "AppData.h"
#include "Console.h"
#include "Haptics.h"
#include "ImageCoding.h"
#include "Queues.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

namespace {

struct ReadImage {
    std::optional<QByteArray> bytes;
    std::optional<QImage> image;
};

ReadImage readAndDecode(const QString &storedPath)
{
    QFile file(currentImageLocation(storedPath));
    if (storedPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    ReadImage read{file.readAll(), std::nullopt};
    read.image = ImageCoding::decodeImage(*read.bytes);
    return read;
}

} // namespace

UpscaledImageSaver::UpscaledImageSaver(AppData &appData, PhotoLibrary &library, QObject *parent)
    : QObject(parent), m_appData(appData), m_library(library)
{}

void UpscaledImageSaver::saveUpscaledImageToPhotos(const std::optional<ImagePairModel> &pair)
{
    Console::print(QStringLiteral("download tapped"));
    if (m_isReading)
        return;
    m_isReading = true;
    const QString storedPath = pair ? pair->upscaledImagePath : QString();
    // A tenfold result takes a second to decode; the screen stays responsive meanwhile.
    whenFinished(QtConcurrent::run(readAndDecode, storedPath), this,
                 [this, storedPath](const ReadImage &read) {
                     m_isReading = false;
                     const QString fileName = QFileInfo(storedPath).fileName();
                     if (!read.bytes) {
                         Console::print(QStringLiteral("image not found for: "), fileName);
                         Console::print(QStringLiteral("something went wrong"));
                         return;
                     }
                     if (!read.image) {
                         Console::print(QStringLiteral("something went wrong"));
                         return;
                     }
                     const QPointer<UpscaledImageSaver> self(this);
                     m_library.requestAuthorization(
                         [self, image = *read.image](PhotoAuthorizationStatus status) {
                             // The answer may come on another thread, where the saver must not
                             // be looked at: only the GUI thread, which deletes it, checks it.
                             MainQueue::async([self, image, status] {
                                 if (self)
                                     self->handlePhotoAuthorization(status, image);
                             });
                         });
                     // Without waiting for the answer: the prompt and everything after it outlive
                     // the screen.
                     emit dismissRequested();
                 });
}

void UpscaledImageSaver::handlePhotoAuthorization(PhotoAuthorizationStatus status,
                                                  const QImage &image)
{
    if (status != PhotoAuthorizationStatus::authorized) {
        Console::print(QStringLiteral("Photos access was not granted. Unable to save image."));
        return;
    }
    saveImageToPhotoLibrary(image);
    // Cleared whatever the save's outcome, without waiting for it.
    MainQueue::async([this] { m_appData.setSelectedImage(QImage()); }, this);
}

void UpscaledImageSaver::saveImageToPhotoLibrary(const QImage &image)
{
    const QPointer<UpscaledImageSaver> self(this);
    m_library.addImage(image, [self](bool success, const std::optional<Error> &error) {
        // Haptics are a GUI-thread facility, so the result is handled there, and the saver is
        // checked only there.
        MainQueue::async([self, success, error] {
            if (self)
                self->handlePhotoSaveResult(success, error);
        });
    });
}

void UpscaledImageSaver::handlePhotoSaveResult(bool success, const std::optional<Error> &error)
{
    if (success) {
        UINotificationFeedbackGenerator().notificationOccurred(Haptics::NotificationType::success);
        Console::print(QStringLiteral("Image saved successfully to Photos"));
        MainQueue::async([this] { m_appData.setShowImageSavedToPhotosAlert(true); }, this);
        return;
    }
    if (error)
        Console::print(QStringLiteral("Failed to save image to Photos"));
}
