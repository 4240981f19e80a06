#pragma once

#include "Error.h"
#include "ImagePairModel.h"
#include "PhotoLibrary.h"

#include <QImage>
#include <QObject>

#include <optional>

class AppData;

// The result screen's "Download": puts the enlarged image of the pair on show into the photo
// library. It reads the file again, asks for access and closes the screen at once; the answer,
// the save and the feedback come after the screen is gone, so this object must outlive it.
class UpscaledImageSaver : public QObject {
    Q_OBJECT

public:
    UpscaledImageSaver(AppData &appData, PhotoLibrary &library, QObject *parent = nullptr);

    // Reads and decodes the enlarged image on the thread pool; when it cannot be had, prints why
    // and leaves the screen open. Otherwise requests access and asks the screen to close. A tap
    // while the file is still being read changes nothing.
    void saveUpscaledImageToPhotos(const std::optional<ImagePairModel> &pair);
    // On the GUI thread: only full access saves, and it clears the selected image.
    void handlePhotoAuthorization(PhotoAuthorizationStatus status, const QImage &image);
    void saveImageToPhotoLibrary(const QImage &image);
    // On the GUI thread: a save plays the success haptic and raises the "Success" alert.
    void handlePhotoSaveResult(bool success, const std::optional<Error> &error);

signals:
    // The result screen closes on it.
    void dismissRequested();

private:
    void continueWithImage(const QString &fileName, const std::optional<QByteArray> &bytes);

    AppData &m_appData;
    PhotoLibrary &m_library;
    bool m_isReading = false;
};
