#pragma once

#include "PictureItem.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QtQml/qqml.h>

// The outline of a rectangle with continuous corners: each corner is one smooth curve that
// starts 1.528 radii before the corner, as the phone draws them, instead of a quarter circle.
// A radius too large for the rectangle shrinks to fit; 0 gives square corners.
QPainterPath continuousRoundedRect(const QRectF &rect, qreal radius);

// A rounded rectangle with continuous corners, filled with a colour or a top-to-bottom
// gradient, and stroked inside its bounds (the line never leaves the item).
//
// A shape that is alike all along its middle (a plain fill, with or without a solid line) is
// painted once, small: its corners and a pixel of each edge, stretched over the item. Such a
// picture takes a texture of a few kilobytes instead of one of the item's size, and a resize
// paints nothing. A gradient or a dashed line is painted at the item's size.
class RoundedShape : public PictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    // When both are valid, the fill is a gradient from topColor to bottomColor.
    Q_PROPERTY(QColor topColor READ topColor WRITE setTopColor NOTIFY lookChanged)
    Q_PROPERTY(QColor bottomColor READ bottomColor WRITE setBottomColor NOTIFY lookChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY lookChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY lookChanged)
    // Lengths drawn and left out, in turn, in logical pixels; empty for a solid line.
    Q_PROPERTY(QList<qreal> dashPattern READ dashPattern WRITE setDashPattern NOTIFY lookChanged)

public:
    explicit RoundedShape(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor topColor() const { return m_topColor; }
    void setTopColor(const QColor &color);
    QColor bottomColor() const { return m_bottomColor; }
    void setBottomColor(const QColor &color);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    QList<qreal> dashPattern() const { return m_dashPattern; }
    void setDashPattern(const QList<qreal> &pattern);

    QSizeF pictureSize() const override;
    qreal stretchMargin() const override;

protected:
    void paintPicture(QPainter *painter, const QRectF &bounds) const override;

private:
    bool hasGradient() const { return m_topColor.isValid() && m_bottomColor.isValid(); }

    qreal m_radius = 0;
    QColor m_color = Qt::transparent;
    QColor m_topColor;
    QColor m_bottomColor;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
    QList<qreal> m_dashPattern;
};
