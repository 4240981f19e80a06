#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>
#include <QUrl>

class QQmlEngine;

// Pictures that the screens hold in memory (the picked photo, the result screen's pair) reach
// QML Image items through the image provider "pictures", under addresses that their owner hands
// out: nothing is read from a file to draw them.
namespace ScreenPictures {

inline const QString providerId = QStringLiteral("pictures");

// Makes the provider known to `engine`; a second call changes nothing.
void installProvider(QQmlEngine &engine);

// `image` made no larger than needed to cover `size` with its proportions kept: an item that
// shows it cropped to fill (PreserveAspectCrop) then loses no sharpness, and a 10240-pixel
// result does not become a texture of its full size. Smaller images and an empty size leave it
// as it is.
QImage scaledToCover(const QImage &image, const QSize &size);

} // namespace ScreenPictures

// Answers "image://pictures/<name>" with the picture shown under that name, scaled to cover the
// item's source size. Image items load asynchronously, so this runs on Qt's loader thread.
class ScreenPictureProvider final : public QQuickImageProvider {
public:
    ScreenPictureProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// One picture on show to the provider. Showing another or destroying this takes the previous
// one down, so the provider never keeps a picture that no screen shows.
class PublishedPicture {
public:
    PublishedPicture() = default;
    ~PublishedPicture();
    PublishedPicture(const PublishedPicture &) = delete;
    PublishedPicture &operator=(const PublishedPicture &) = delete;

    // A null image shows nothing and has an empty address. Every call gives a new address, so
    // an Image item never draws a cached earlier picture.
    void show(const QImage &image);
    // As show(), unless `image` is the one on show already: its address stays then.
    void showChanged(const QImage &image);
    QUrl address() const { return m_address; }

private:
    void withdraw();

    QUrl m_address;
    qint64 m_imageKey = 0;
};
