/*
 * Paints dashed lines and dashed rounded borders with QPainter. The line reads its properties on
 * every paint. The border copies its colour and dash pattern once, in componentComplete, and
 * reports a painted area only after that.
 */
#include "DashedViews.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal borderLineWidth = 1;
} // namespace

void DashedLineView::paint(QPainter &painter)
{
    const QRectF bounds = boundingRect();
    const bool vertical = bounds.height() > bounds.width();
    const qreal thickness = vertical ? bounds.width() : bounds.height();
    // For a 1-high line with lengths 2 and 2 the pattern is {2, 2}; for a 2-high line it is {1,
    // 1}, still 2 pixels each.
    QPen pen(m_dashColor, thickness, Qt::CustomDashLine, Qt::FlatCap);
    // A pen's dashes are counted in line widths.
    pen.setDashPattern({m_perDashLength / thickness, m_spaceBetweenDash / thickness});
    pen.setDashOffset(0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    if (vertical)
        painter.drawLine(QPointF(bounds.center().x(), bounds.top()),
                         QPointF(bounds.center().x(), bounds.bottom()));
    else
        painter.drawLine(QPointF(bounds.left(), bounds.center().y()),
                         QPointF(bounds.right(), bounds.center().y()));
}

void DashedBorderView::componentComplete()
{
    TextureItem::componentComplete();
    m_awake = true;
    m_strokeColor = m_lineColor;
    // Dividing by a width of 1 leaves the lengths as they are; the defaults give 7 on, 7 off.
    m_dashes = {qreal(m_lineLength) / borderLineWidth, qreal(m_lineSpacing) / borderLineWidth};
    repaint();
}

QRectF DashedBorderView::paintedArea() const
{
    // The line lies on the edge, half of it outside.
    const qreal half = borderLineWidth / 2;
    // Half of the 1-wide stroke lies outside the edge, so 0.5 is added on each side to keep it
    // from being cut.
    return m_awake ? boundingRect().adjusted(-half, -half, half, half) : QRectF();
}

void DashedBorderView::paint(QPainter &painter)
{
    QPen pen(m_strokeColor, borderLineWidth, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern(m_dashes);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(boundingRect(), m_cornerRadius, m_cornerRadius);
}
