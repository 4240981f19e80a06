#include "ComparisonSlider.h"

#include <QLineF>

#include <cmath>

void ComparisonSlider::setupSlider(qreal width, qreal height)
{
    m_height = height;
    m_yPoint = height * 0.5;
    emit yPointChanged();
    setLocation({width * 0.5, m_yPoint});
    m_endPoint = width;
    emit endPointChanged();
    emit maskWidthChanged();
}

void ComparisonSlider::resizeSlider(qreal width, qreal height)
{
    if (!(m_endPoint > 0) || !(width > 0) || !(height > 0))
        return;
    const qreal share = m_location.x() / m_endPoint;
    m_height = height;
    m_yPoint = height * 0.5;
    emit yPointChanged();
    m_endPoint = width;
    emit endPointChanged();
    setLocation({width * share, m_yPoint});
    emit maskWidthChanged();
}

void ComparisonSlider::updateSlider(qreal x)
{
    // Strict on both sides and never clamped: a finger past an edge leaves the divider at its
    // last place inside, and it follows again once the finger is back.
    if (!(m_startPoint < x))
        return;
    if (!(x < m_endPoint))
        return;
    setLocation({x, m_yPoint});
    emit maskWidthChanged();
}

void ComparisonSlider::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored)
        return;
    m_mirrored = mirrored;
    emit mirroredChanged();
    emit maskWidthChanged();
}

bool ComparisonSlider::isOnDivider(QPointF point) const
{
    // The divider is centred on its location and as high as the area: a line down to the
    // handle, the handle, and a short line below it to the bottom edge.
    const qreal top = m_location.y() - m_height / 2;
    const qreal bottom = m_location.y() + m_height / 2;
    if (point.y() < top || point.y() > bottom)
        return false;
    const qreal handleBottom = bottom - lowerLineLength;
    const qreal handleTop = handleBottom - handleSide;
    const bool onHandleRows = point.y() >= handleTop && point.y() <= handleBottom;
    const qreal halfWidth = (onHandleRows ? handleSide : lineWidth) / 2;
    return std::abs(point.x() - m_location.x()) <= halfWidth;
}

void ComparisonSlider::beginDrag(QPointF point)
{
    m_dragging = false;
    m_dragStart = isOnDivider(point) ? std::optional<QPointF>(point) : std::nullopt;
}

void ComparisonSlider::moveDrag(QPointF point)
{
    if (!m_dragStart)
        return;
    if (!m_dragging) {
        if (QLineF(*m_dragStart, point).length() < minimumDragDistance)
            return;
        m_dragging = true;
    }
    updateSlider(point.x());
}

void ComparisonSlider::endDrag()
{
    m_dragStart.reset();
    m_dragging = false;
}

void ComparisonSlider::setLocation(QPointF location)
{
    m_location = location;
    emit locationChanged();
}
