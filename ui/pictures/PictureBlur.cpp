#include "PictureBlur.h"

#include "RoundedShape.h"

#include <QBrush>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// The blur is worked out where its standard deviation is this many pixels: enough pixels for a
// smooth fall-off, few enough that the backdrop's copy is small.
constexpr qreal deviationInPixels = 1.5;

// One pass of a separable blur: `weights` (summing to 1 << 16, the middle one first) applied
// along `step` (1 across a row, the row's length down a column) to `count` pixels of `line`.
void blurLine(const QRgb *line, QRgb *out, int count, qsizetype step,
              const std::vector<quint32> &weights)
{
    const int reach = int(weights.size()) - 1;
    for (int at = 0; at < count; ++at) {
        std::array<quint64, 4> sum{};
        for (int offset = -reach; offset <= reach; ++offset) {
            const QRgb pixel = line[std::clamp(at + offset, 0, count - 1) * step];
            const quint64 weight = weights[size_t(std::abs(offset))];
            sum[0] += weight * qAlpha(pixel);
            sum[1] += weight * qRed(pixel);
            sum[2] += weight * qGreen(pixel);
            sum[3] += weight * qBlue(pixel);
        }
        const auto channel = [](quint64 value) { return int((value + (1 << 15)) >> 16); };
        out[at * step] = qRgba(channel(sum[1]), channel(sum[2]), channel(sum[3]), channel(sum[0]));
    }
}

} // namespace

QImage gaussianBlurred(const QImage &image, qreal deviation)
{
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || deviation <= 0)
        return source;
    // Weights out to three deviations, the middle one taking what rounding leaves.
    const int reach = int(std::ceil(3 * deviation));
    std::vector<double> exact(size_t(reach) + 1);
    double total = 0;
    for (int offset = 0; offset <= reach; ++offset) {
        exact[size_t(offset)] = std::exp(-offset * offset / (2 * deviation * deviation));
        total += offset == 0 ? exact[0] : 2 * exact[size_t(offset)];
    }
    std::vector<quint32> weights(exact.size());
    quint32 sides = 0;
    for (size_t offset = 1; offset < exact.size(); ++offset) {
        weights[offset] = quint32(std::lround(exact[offset] / total * 65536));
        sides += 2 * weights[offset];
    }
    weights[0] = 65536 - sides;

    const int width = source.width();
    const int height = source.height();
    QImage across(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        blurLine(reinterpret_cast<const QRgb *>(source.constScanLine(y)),
                 reinterpret_cast<QRgb *>(across.scanLine(y)), width, 1, weights);
    }
    const qsizetype rowStep = across.bytesPerLine() / qsizetype(sizeof(QRgb));
    QImage blurred(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < width; ++x) {
        blurLine(reinterpret_cast<const QRgb *>(across.constBits()) + x,
                 reinterpret_cast<QRgb *>(blurred.bits()) + x, height, rowStep, weights);
    }
    return blurred;
}

PictureBlur::PictureBlur(QQuickItem *parent) : PictureItem(parent) {}

void PictureBlur::setBackdrop(QQuickItem *backdrop)
{
    if (m_backdrop == backdrop)
        return;
    if (m_backdrop)
        disconnect(m_backdrop, nullptr, this, nullptr);
    m_backdrop = backdrop;
    if (m_backdrop)
        connect(m_backdrop, &QQuickItem::childrenChanged, this, &PictureBlur::choosePicture);
    choosePicture();
    emit backdropChanged();
}

void PictureBlur::choosePicture()
{
    // Items laid over the picture are part of what lies behind; only the renderer sees them.
    PictureItem *picture = qobject_cast<PictureItem *>(m_backdrop.data());
    if (picture && !picture->childItems().isEmpty())
        picture = nullptr;
    if (picture == m_picture)
        return;
    for (const QMetaObject::Connection &following : std::exchange(m_followingPicture, {}))
        disconnect(following);
    m_picture = picture;
    if (m_picture) {
        m_followingPicture = {
            connect(m_picture, &PictureItem::lookChanged, this, &PictureBlur::backdropRepainted),
            connect(m_picture, &QQuickItem::widthChanged, this, &PictureBlur::backdropRepainted),
            connect(m_picture, &QQuickItem::heightChanged, this, &PictureBlur::backdropRepainted),
        };
    }
    backdropRepainted();
    emit blursPictureChanged();
}

void PictureBlur::setRadius(qreal radius)
{
    if (m_radius != radius)
        m_blurred = QImage();
    changeLook(m_radius, radius);
}

void PictureBlur::setCornerRadius(qreal radius)
{
    changeLook(m_cornerRadius, radius);
}

void PictureBlur::setOrigin(QPointF origin)
{
    changeLook(m_origin, origin);
}

void PictureBlur::backdropRepainted()
{
    m_blurred = QImage();
    repaint();
}

void PictureBlur::paintPicture(QPainter *painter, const QRectF &bounds) const
{
    if (!m_picture || m_radius <= 0 || m_picture->width() <= 0 || m_picture->height() <= 0)
        return;
    const QSizeF backdropSize = m_picture->size();
    // Reduced so that the blur's deviation, a third of its radius, is a pixel and a half; each
    // way a little less, so that the small copy is whole pixels (a last row or column painted
    // only in part would be partly clear, and the blur would spread that clear edge inwards).
    const qreal reduction = std::max(m_radius / 3 / deviationInPixels, 1.0);
    const QSize smallSize(int(std::ceil(backdropSize.width() / reduction)),
                          int(std::ceil(backdropSize.height() / reduction)));
    if (m_blurred.isNull()) {
        // Painted small rather than painted and scaled down: lines and dashes keep their
        // lengths on the backdrop.
        const QImage small =
            gaussianBlurred(m_picture->picture(backdropSize, smallSize), deviationInPixels);
        // A border of the edge pixels: the texture brush below wraps around, and the smooth
        // filtering at the backdrop's edges must meet the edge again instead.
        m_blurred = QImage(small.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        QPainter border(&m_blurred);
        border.setCompositionMode(QPainter::CompositionMode_Source);
        const int w = small.width();
        const int h = small.height();
        border.drawImage(QRect(1, 1, w, h), small);
        border.drawImage(QRect(0, 1, 1, h), small, QRect(0, 0, 1, h));
        border.drawImage(QRect(w + 1, 1, 1, h), small, QRect(w - 1, 0, 1, h));
        border.drawImage(QRect(0, 0, w + 2, 1), m_blurred, QRect(0, 1, w + 2, 1));
        border.drawImage(QRect(0, h + 1, w + 2, 1), m_blurred, QRect(0, h, w + 2, 1));
    }
    // The small copy's pixels (past the border) spread over the backdrop, which lies at
    // -origin in the item.
    QBrush brush(m_blurred);
    brush.setTransform(QTransform::fromTranslate(-1, -1) *
                       QTransform::fromScale(backdropSize.width() / smallSize.width(),
                                             backdropSize.height() / smallSize.height()) *
                       QTransform::fromTranslate(-m_origin.x(), -m_origin.y()));
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawPath(continuousRoundedRect(bounds, m_cornerRadius));
}
