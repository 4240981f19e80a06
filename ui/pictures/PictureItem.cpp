#include "PictureItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// A picture laid over the item in nine parts: the corners at their size, the edges and the
// middle stretched (a 4 × 4 grid of points, with the picture's coordinates at the same places).
// A picture of the item's own size is laid with a margin of 0, which stretches nothing.
class StretchedPictureNode : public QSGGeometryNode {
public:
    StretchedPictureNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        quint16 *index = m_geometry.indexDataAsUShort();
        for (quint16 row = 0; row < 3; ++row) {
            for (quint16 column = 0; column < 3; ++column) {
                const quint16 topLeft = row * 4 + column;
                for (const quint16 corner : {0, 1, 4, 1, 5, 4})
                    *index++ = topLeft + corner;
            }
        }
        setGeometry(&m_geometry);
        setMaterial(&m_material);
        setOpaqueMaterial(&m_opaqueMaterial);
        m_material.setFiltering(QSGTexture::Linear);
        m_opaqueMaterial.setFiltering(QSGTexture::Linear);
    }

    QSizeF pictureSize() const { return m_pictureSize; }
    qreal ratio() const { return m_ratio; }

    void setPicture(QSGTexture *texture, QSizeF size, qreal ratio)
    {
        m_texture.reset(texture);
        m_material.setTexture(texture);
        m_opaqueMaterial.setTexture(texture);
        m_material.setFlag(QSGMaterial::Blending, true);
        m_opaqueMaterial.setFlag(QSGMaterial::Blending, texture->hasAlphaChannel());
        m_pictureSize = size;
        m_ratio = ratio;
        markDirty(DirtyMaterial);
    }

    void place(const QRectF &bounds, qreal margin)
    {
        const std::array<qreal, 4> x = {bounds.left(), bounds.left() + margin,
                                        bounds.right() - margin, bounds.right()};
        const std::array<qreal, 4> y = {bounds.top(), bounds.top() + margin,
                                        bounds.bottom() - margin, bounds.bottom()};
        // The picture's pixels are whole: of a fractional size, the last one is only partly
        // painted, and only the painted part is laid over the item. The texture may be a pixel
        // wider or higher than the picture (textureImage()).
        const qreal pixelsWide = m_texture->textureSize().width();
        const qreal pixelsHigh = m_texture->textureSize().height();
        const auto stops = [this, margin](qreal length, qreal pixels) {
            return std::array<qreal, 4>{0, margin * m_ratio / pixels,
                                        (length - margin) * m_ratio / pixels,
                                        length * m_ratio / pixels};
        };
        const std::array<qreal, 4> u = stops(m_pictureSize.width(), pixelsWide);
        const std::array<qreal, 4> v = stops(m_pictureSize.height(), pixelsHigh);
        QSGGeometry::TexturedPoint2D *point = m_geometry.vertexDataAsTexturedPoint2D();
        for (size_t row = 0; row < 4; ++row) {
            for (size_t column = 0; column < 4; ++column) {
                (point++)->set(float(x[column]), float(y[row]), float(u[column]), float(v[row]));
            }
        }
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    QSGOpaqueTextureMaterial m_opaqueMaterial;
    std::unique_ptr<QSGTexture> m_texture;
    QSizeF m_pictureSize;
    qreal m_ratio = 0;
};

bool isPowerOfTwo(int length)
{
    return length > 0 && (length & (length - 1)) == 0;
}

// The picture as the texture it becomes: a pixel wider or higher, its last column or row taken
// again, where a side is a power of two. The software renderer compiles its drawing code anew
// for each kind of texture it samples, and whether each side is a power of two is part of the
// kind; with no side a power of two, every picture is drawn by the same code, and a launch
// compiles it once for the window and once for a blur's capture instead of up to four times
// each. (For the same reason no picture goes into the renderer's atlas, whose sides are powers
// of two.) The added pixels repeat the edge, so the picture is sampled there as if clamped.
QImage textureImage(QImage picture)
{
    const int width = picture.width();
    const int height = picture.height();
    const QSize size(width + (isPowerOfTwo(width) ? 1 : 0),
                     height + (isPowerOfTwo(height) ? 1 : 0));
    if (size == picture.size())
        return picture;
    QImage texture(size, picture.format());
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (int y = 0; y < size.height(); ++y) {
        const auto *from =
            reinterpret_cast<const QRgb *>(picture.constScanLine(std::min(y, height - 1)));
        auto *to = reinterpret_cast<QRgb *>(texture.scanLine(y));
        std::memcpy(to, from, size_t(rowBytes));
        if (size.width() > width)
            to[width] = from[width - 1];
    }
    return texture;
}

} // namespace

PictureItem::PictureItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

QImage PictureItem::picture(QSizeF size, qreal ratio) const
{
    return paintedImage(
        size, QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
        ratio, ratio);
}

QImage PictureItem::picture(QSizeF size, QSize pixels) const
{
    if (size.isEmpty())
        return paintedImage(size, pixels, 1, 1);
    return paintedImage(size, pixels, pixels.width() / size.width(),
                        pixels.height() / size.height());
}

QImage PictureItem::paintedImage(QSizeF size, QSize pixels, qreal xScale, qreal yScale) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scaled by hand: a painter takes an image's own pixel ratio only when it is above 1, and a
    // blur's copy of its backdrop is painted smaller than its size.
    painter.scale(xScale, yScale);
    painter.setRenderHint(QPainter::Antialiasing, antialiasing());
    paintPicture(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

void PictureItem::repaint()
{
    m_pictureStale = true;
    update();
    emit lookChanged();
}

QSGNode *PictureItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<StretchedPictureNode *>(oldNode);
    const QRectF bounds = boundingRect();
    if (bounds.isEmpty()) {
        delete node;
        return nullptr;
    }
    const QSizeF size = pictureSize();
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (node == nullptr)
        node = new StretchedPictureNode;
    if (m_pictureStale || node->pictureSize() != size || node->ratio() != ratio) {
        node->setPicture(window()->createTextureFromImage(textureImage(picture(size, ratio))), size,
                         ratio);
        m_pictureStale = false;
    }
    node->place(bounds, size == bounds.size() ? 0 : stretchMargin());
    return node;
}

void PictureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void PictureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}
