#include "ScreenPictures.h"

#include <QHash>
#include <QMutex>
#include <QQmlEngine>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// The provider reads from its loader thread while screens show and withdraw on the GUI thread.
struct Shelf {
    QMutex mutex;
    QHash<QString, QImage> pictures;
};

Shelf &shelf()
{
    static Shelf instance;
    return instance;
}

QString nextName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("picture-") + QString::number(++counter);
}

} // namespace

void ScreenPictures::installProvider(QQmlEngine &engine)
{
    if (engine.imageProvider(providerId) == nullptr)
        engine.addImageProvider(providerId, new ScreenPictureProvider);
}

QImage ScreenPictures::scaledToCover(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return image;
    // The larger ratio keeps both sides at least as large as the request: a 4000×3000 image asked
    // to cover 400×200 gives max(0.1, 0.067) = 0.1, so 400×300, while a factor of 1 or more leaves
    // the image as it is.
    const double factor =
        std::max(double(size.width()) / image.width(), double(size.height()) / image.height());
    if (factor >= 1)
        return image;
    const QSize covering(std::max(size.width(), int(std::ceil(image.width() * factor))),
                         std::max(size.height(), int(std::ceil(image.height() * factor))));
    return image.scaled(covering, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

ScreenPictureProvider::ScreenPictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ScreenPictureProvider::requestImage(const QString &id, QSize *size,
                                           const QSize &requestedSize)
{
    QImage picture;
    {
        QMutexLocker locker(&shelf().mutex);
        // An unknown or withdrawn name gives a null image, which scaledToCover hands back
        // unchanged.
        picture = shelf().pictures.value(id);
    }
    if (size != nullptr)
        *size = picture.size();
    return ScreenPictures::scaledToCover(picture, requestedSize);
}

PublishedPicture::~PublishedPicture()
{
    withdraw();
}

void PublishedPicture::show(const QImage &image)
{
    withdraw();
    if (image.isNull())
        return;
    m_imageKey = image.cacheKey();
    const QString name = nextName();
    {
        QMutexLocker locker(&shelf().mutex);
        shelf().pictures.insert(name, image);
    }
    m_address =
        QUrl(QStringLiteral("image://") + ScreenPictures::providerId + QLatin1Char('/') + name);
}

void PublishedPicture::showChanged(const QImage &image)
{
    // A null image counts as already shown only while nothing is; otherwise the cache key tells
    // whether it is the same image data as the one on show.
    if (image.isNull() ? m_address.isEmpty() : image.cacheKey() == m_imageKey)
        return;
    show(image);
}

void PublishedPicture::withdraw()
{
    if (m_address.isEmpty())
        return;
    QMutexLocker locker(&shelf().mutex);
    shelf().pictures.remove(m_address.path().mid(1));
    m_address = QUrl();
    m_imageKey = 0;
}
