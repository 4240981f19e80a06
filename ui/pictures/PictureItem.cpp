#include "PictureItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>

#include <array>
#include <cmath>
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
        const QRectF source = m_texture->normalizedTextureSubRect();
        const std::array<qreal, 4> x = {bounds.left(), bounds.left() + margin,
                                        bounds.right() - margin, bounds.right()};
        const std::array<qreal, 4> y = {bounds.top(), bounds.top() + margin,
                                        bounds.bottom() - margin, bounds.bottom()};
        // The picture's pixels are whole: of a fractional size, the last one is only partly
        // painted, and only the painted part is laid over the item.
        const qreal pixelsWide = std::ceil(m_pictureSize.width() * m_ratio);
        const qreal pixelsHigh = std::ceil(m_pictureSize.height() * m_ratio);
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
                (point++)->set(float(x[column]), float(y[row]),
                               float(source.left() + u[column] * source.width()),
                               float(source.top() + v[row] * source.height()));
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

} // namespace

PictureItem::PictureItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

QImage PictureItem::picture(QSizeF size, qreal ratio) const
{
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Scaled by hand: a painter takes an image's own pixel ratio only when it is above 1, and a
    // blur's copy of its backdrop is painted smaller than its size.
    painter.scale(ratio, ratio);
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
        node->setPicture(window()->createTextureFromImage(picture(size, ratio),
                                                          QQuickWindow::TextureCanUseAtlas),
                         size, ratio);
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
