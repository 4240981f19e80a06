#include "RoundedShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// How far before the corner the curve starts, in radii.
constexpr qreal cornerExtentPerRadius = 1.528;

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
        const qreal marginU = margin / m_pictureSize.width();
        const qreal marginV = margin / m_pictureSize.height();
        const std::array<qreal, 4> u = {0, marginU, 1 - marginU, 1};
        const std::array<qreal, 4> v = {0, marginV, 1 - marginV, 1};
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

QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    // How far before the corner the curve starts, and how far from the corner its two control
    // points lie; together they put the curve's middle where a quarter circle's would be.
    const qreal extent =
        std::min({radius * cornerExtentPerRadius, rect.width() / 2, rect.height() / 2});
    if (extent <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal handle = extent * 0.178;
    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.right();
    const qreal bottom = rect.bottom();
    path.moveTo(left + extent, top);
    path.lineTo(right - extent, top);
    path.cubicTo(right - handle, top, right, top + handle, right, top + extent);
    path.lineTo(right, bottom - extent);
    path.cubicTo(right, bottom - handle, right - handle, bottom, right - extent, bottom);
    path.lineTo(left + extent, bottom);
    path.cubicTo(left + handle, bottom, left, bottom - handle, left, bottom - extent);
    path.lineTo(left, top + extent);
    path.cubicTo(left, top + handle, left + handle, top, left + extent, top);
    path.closeSubpath();
    return path;
}

RoundedShape::RoundedShape(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAntialiasing(true);
}

template <typename T> void RoundedShape::change(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    m_pictureStale = true;
    update();
    emit shapeChanged();
}
void RoundedShape::setRadius(qreal radius)
{
    change(m_radius, radius);
}

void RoundedShape::setColor(const QColor &color)
{
    change(m_color, color);
}

void RoundedShape::setTopColor(const QColor &color)
{
    change(m_topColor, color);
}

void RoundedShape::setBottomColor(const QColor &color)
{
    change(m_bottomColor, color);
}

void RoundedShape::setStrokeColor(const QColor &color)
{
    change(m_strokeColor, color);
}

void RoundedShape::setStrokeWidth(qreal width)
{
    change(m_strokeWidth, width);
}

void RoundedShape::setDashPattern(const QList<qreal> &pattern)
{
    change(m_dashPattern, pattern);
}

qreal RoundedShape::stretchMargin() const
{
    const qreal extent = std::min({m_radius * cornerExtentPerRadius, width() / 2, height() / 2});
    // A pixel more, so that the picture's middle column and row are clear of the curves.
    return std::ceil(std::max(extent, m_strokeWidth)) + 1;
}

QSizeF RoundedShape::pictureSize() const
{
    const bool alikeAlongItsMiddle =
        m_dashPattern.isEmpty() && !(m_topColor.isValid() && m_bottomColor.isValid());
    const qreal side = 2 * stretchMargin() + 1;
    if (!alikeAlongItsMiddle || width() <= side || height() <= side)
        return size();
    return {side, side};
}

QImage RoundedShape::picture(QSizeF size, qreal ratio) const
{
    QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QSGNode *RoundedShape::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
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

void RoundedShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void RoundedShape::paint(QPainter *painter, const QRectF &bounds) const
{
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, antialiasing());
    const QPainterPath outline = continuousRoundedRect(bounds, m_radius);
    if (m_topColor.isValid() && m_bottomColor.isValid()) {
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, m_topColor);
        gradient.setColorAt(1, m_bottomColor);
        painter->fillPath(outline, gradient);
    } else if (m_color.alpha() > 0) {
        painter->fillPath(outline, m_color);
    }
    if (m_strokeWidth <= 0 || m_strokeColor.alpha() == 0)
        return;
    // Inset by half the line width, so the whole line lies inside the bounds.
    const qreal half = m_strokeWidth / 2;
    const QPainterPath line = continuousRoundedRect(bounds.adjusted(half, half, -half, -half),
                                                    std::max<qreal>(m_radius - half, 0));
    QPen pen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!m_dashPattern.isEmpty()) {
        // The pen measures dashes in line widths.
        QList<qreal> pattern;
        for (qreal length : m_dashPattern)
            pattern.append(length / m_strokeWidth);
        if (pattern.size() % 2 != 0)
            pattern += pattern;
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    painter->strokePath(line, pen);
}
