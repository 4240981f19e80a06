/*
 * Draws a switch as a rounded track with a shadowed round thumb at one end, and flips it when a
 * press is released inside the item. Setters store the value, repaint and notify; setOn notifies
 * only on a real change.
 */
#include "BaseSwitch.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlFile>

BaseSwitch::BaseSwitch(QQuickItem *parent) : LayerView(parent)
{
    setImplicitSize(51, 31);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void BaseSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    repaint();
    emit toggled();
}

void BaseSwitch::setOnTintColor(const QColor &color)
{
    m_onTintColor = color;
    repaint();
    emit appearanceChanged();
}

void BaseSwitch::setOffTint(const QColor &color)
{
    m_offTint = color;
    m_tintColor = color;
    setBackgroundColor(color);
    // Uses the height at the time of the call; a later resize does not recompute the radius here.
    setCornerRadius(height() / 2);
    repaint();
    emit appearanceChanged();
}

void BaseSwitch::setThumbImage(const QUrl &image)
{
    m_thumbImage = image;
    m_thumbPattern = image.isEmpty() ? QImage() : QImage(QQmlFile::urlToLocalFileOrQrc(image));
    repaint();
    emit appearanceChanged();
}

void BaseSwitch::paintContent(QPainter &painter)
{
    const QRectF bounds = boundingRect();
    const qreal radius = bounds.height() / 2;
    QPainterPath track;
    track.addRoundedRect(bounds, radius, radius);
    painter.fillPath(track, m_on ? m_onTintColor : m_tintColor);

    const qreal inset = 2;
    // With the default height 31 the thumb is 27 across, 2 in from the top and from the left edge
    // when off, or from the right edge when on.
    const qreal diameter = bounds.height() - 2 * inset;
    const QRectF thumb(m_on ? bounds.right() - inset - diameter : bounds.left() + inset,
                       bounds.top() + inset, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(thumb.translated(0, 1));
    painter.setBrush(m_thumbPattern.isNull() ? QBrush(Qt::white) : QBrush(m_thumbPattern));
    painter.drawEllipse(thumb);
}

void BaseSwitch::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press is what makes the item receive the release.
    event->accept();
}

void BaseSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (contains(event->position()))
        setOn(!m_on);
}
