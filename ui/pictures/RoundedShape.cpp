#include "RoundedShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// How far before the corner a rectangle of `size` begins to curve: 1.528 radii, or less when the
// rectangle is too small for that.
qreal cornerExtent(QSizeF size, qreal radius)
{
    return std::min({radius * 1.528, size.width() / 2, size.height() / 2});
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    // How far before the corner the curve starts, and how far from the corner its two control
    // points lie; together they put the curve's middle where a quarter circle's would be.
    const qreal extent = cornerExtent(rect.size(), radius);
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

RoundedShape::RoundedShape(QQuickItem *parent) : PictureItem(parent) {}

void RoundedShape::setRadius(qreal radius)
{
    changeLook(m_radius, radius);
}

void RoundedShape::setColor(const QColor &color)
{
    changeLook(m_color, color);
}

void RoundedShape::setTopColor(const QColor &color)
{
    changeLook(m_topColor, color);
}

void RoundedShape::setBottomColor(const QColor &color)
{
    changeLook(m_bottomColor, color);
}

void RoundedShape::setStrokeColor(const QColor &color)
{
    changeLook(m_strokeColor, color);
}

void RoundedShape::setStrokeWidth(qreal width)
{
    changeLook(m_strokeWidth, width);
}

void RoundedShape::setDashPattern(const QList<qreal> &pattern)
{
    changeLook(m_dashPattern, pattern);
}

qreal RoundedShape::stretchMargin() const
{
    // A pixel more, so that the picture's middle column and row are clear of the curves.
    return std::ceil(std::max(cornerExtent(size(), m_radius), m_strokeWidth)) + 1;
}

QSizeF RoundedShape::pictureSize() const
{
    const bool alikeAlongItsMiddle = m_dashPattern.isEmpty() && !hasGradient();
    const qreal side = 2 * stretchMargin() + 1;
    if (!alikeAlongItsMiddle || width() <= side || height() <= side)
        return size();
    return {side, side};
}

void RoundedShape::paintPicture(QPainter *painter, const QRectF &bounds) const
{
    if (bounds.isEmpty())
        return;
    const QPainterPath outline = continuousRoundedRect(bounds, m_radius);
    if (hasGradient()) {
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
