/*
 * Draws one history picture as a scene-graph texture, decoded in the background at the item's
 * pixel size with its corners already rounded. A change of location, radius, size, window or pixel
 * ratio schedules a polish. updatePolish builds a key from these and from the file's time and
 * size, then serves the picture from QPixmapCache or starts a Request on the decoding pool. The
 * request is shared with the pool task and carries a cancelled flag, and decoded accepts only the
 * current request. Status goes Null, Loading, then Ready or Error.
 */
#include "HistoryPicture.h"

#include "ImageCoding.h"
#include "Queues.h"
#include "RoundedShape.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// Decoding a tenfold result takes a core for about a fifth of a second, and a fast scroll asks
// for many. They run in a pool of their own that leaves two cores to the threads that draw the
// screen, so other background work never queues behind them either.
class DecodingPool : public QThreadPool {
public:
    // With eight ideal threads, six decodes run at once; with two or fewer, one still runs.
    DecodingPool() { setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 2)); }
};

QThreadPool &decodingPool()
{
    static DecodingPool pool;
    return pool;
}

// Names a decoded picture: the file as it is now (a replaced file has another time or size) and
// the size and corners it was decoded for.
QString pictureKey(const QString &location, QSize size, qreal cornerRadius)
{
    const QFileInfo file(location);
    return QStringLiteral("history:%1:%2:%3:%4x%5:%6")
        .arg(location)
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(file.size())
        .arg(size.width())
        .arg(size.height())
        .arg(cornerRadius);
}

QImage withRoundedCorners(const QImage &picture, qreal radius)
{
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(picture));
    painter.drawPath(continuousRoundedRect(QRectF(QPointF(0, 0), picture.size()), radius));
    return rounded;
}

} // namespace

// Scales the picture to cover the asked size, then cuts out the centre. Example: a 4000×3000
// upright picture asked at 300×300 gives scale max(0.075, 0.1) = 0.1, a 400×300 decode, and a cut
// starting 50 pixels in. Any failure returns a null image.
QImage HistoryPictures::decode(const QString &location, QSize size, qreal cornerRadius)
{
    if (size.isEmpty())
        return {};
    QFile file(location);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::optional<ImageCoding::ImageHeader> header = ImageCoding::readImageHeader(bytes);
    if (!header)
        return {};
    const QSize shown = header->uprightSize;
    const qreal scale =
        std::max(qreal(size.width()) / shown.width(), qreal(size.height()) / shown.height());
    // ceil and max keep the decode at least the asked size when the scaled size rounds down.
    const QSize covering(std::max(int(std::ceil(shown.width() * scale)), size.width()),
                         std::max(int(std::ceil(shown.height() * scale)), size.height()));
    const QImage picture =
        ImageCoding::decodeImage(bytes, {.scaledSize = covering}).value_or(QImage());
    // A decode smaller than asked could not fill the cut, so it counts as a failure.
    if (picture.isNull() || picture.width() < size.width() || picture.height() < size.height())
        return {};
    const QRect centre((picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2,
                       size.width(), size.height());
    return withRoundedCorners(picture.copy(centre), cornerRadius);
}

HistoryPicture::HistoryPicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

HistoryPicture::~HistoryPicture()
{
    cancelRequest();
}

void HistoryPicture::setLocation(const QString &location)
{
    if (m_location == location)
        return;
    m_location = location;
    polish();
    emit locationChanged();
}

void HistoryPicture::setCornerRadius(qreal radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    polish();
    emit cornerRadiusChanged();
}

void HistoryPicture::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void HistoryPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
        update();
    }
}

void HistoryPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

QSize HistoryPicture::pixelSize() const
{
    // Rounded, so the decode size matches the device pixels the item covers.
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

// Marks the request cancelled before letting go of it, because the pool task and the queued
// callback still hold it.
void HistoryPicture::cancelRequest()
{
    if (m_request)
        m_request->cancelled = true;
    m_request.reset();
}

// Layout settles the size before the frame is drawn; asking here decodes once per settled size.
void HistoryPicture::updatePolish()
{
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size = pixelSize();
    // An empty location clears the picture. An empty size only cancels and keeps the last picture
    // and status. Clearing m_key makes the next real size ask again.
    if (m_location.isEmpty() || size.isEmpty()) {
        cancelRequest();
        m_key.clear();
        if (m_location.isEmpty() && m_status != Null)
            showPicture(QImage(), Null);
        return;
    }
    // The radius enters the key in device pixels, like the size, so a picture rounded at one ratio
    // is not reused at another.
    const QString key = pictureKey(m_location, size, m_cornerRadius * ratio);
    if (key == m_key)
        return;
    cancelRequest();
    m_key = key;
    // A picture shown a moment ago, by a cell that scrolled away, comes back at once.
    QPixmap recent;
    if (QPixmapCache::find(key, &recent)) {
        showPicture(recent.toImage(), Ready);
        return;
    }
    auto request = std::make_shared<Request>();
    request->key = key;
    request->location = m_location;
    request->size = size;
    request->cornerRadius = m_cornerRadius * ratio;
    m_request = request;
    // A picture already shown stays Ready while its next size decodes, so the status does not go
    // back to Loading.
    if (m_status != Ready)
        setStatus(Loading);
    // The task holds the request and only a QPointer to the item, so a destroyed item is noticed.
    // Cancellation is checked before the decode, after it, and again when the result is delivered.
    decodingPool().start([request, self = QPointer<HistoryPicture>(this)]() mutable {
        if (request->cancelled)
            return;
        const QImage picture =
            HistoryPictures::decode(request->location, request->size, request->cornerRadius);
        if (request->cancelled)
            return;
        MainQueue::async([request, self = std::move(self), picture] {
            if (self && !request->cancelled)
                self->decoded(request, picture);
        });
    });
}

void HistoryPicture::decoded(const std::shared_ptr<Request> &request, const QImage &picture)
{
    // A result for a request that has since been replaced is dropped, even though it was never
    // cancelled.
    if (request != m_request)
        return;
    m_request.reset();
    // Failures are not cached; only a picture that decoded goes into QPixmapCache.
    if (!picture.isNull())
        QPixmapCache::insert(request->key, QPixmap::fromImage(picture));
    showPicture(picture, picture.isNull() ? Error : Ready);
}

void HistoryPicture::showPicture(const QImage &picture, Status status)
{
    m_picture = picture;
    m_pictureChanged = true;
    update();
    setStatus(status);
}

void HistoryPicture::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

QSGNode *HistoryPicture::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    // With nothing to draw, the old node is deleted and returning nullptr removes it from the
    // scene.
    if (m_picture.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        // A new node has no texture yet, so the flag is forced on to give it one.
        m_pictureChanged = true;
    }
    if (m_pictureChanged) {
        node->setTexture(window()->createTextureFromImage(m_picture));
        m_pictureChanged = false;
    }
    // Set every frame, so a resize before the next decode stretches the current picture to the new
    // bounds.
    node->setRect(boundingRect());
    return node;
}
