#pragma once

#include "TextureItem.h"

#include <QColor>
#include <QEasingCurve>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqml.h>
#include <QVariant>

#include <optional>

class LayerBorder;

// The phone's ease-in timing curve.
QEasingCurve phoneEaseIn();

// What every view of the kit draws of its own: a background colour with rounded corners, a
// border over its content, and a blurred shadow around it, as the phone's view layer does. A
// scene sets them by property. `roundCorners` rounds the corners to half the view's width when
// it is written; a later change of size leaves the radius as it was.
class LayerView : public TextureItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY layerChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY layerChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY layerChanged)
    // Clear when the layer has no border colour (after a reset).
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor RESET resetBorderColor
                   NOTIFY layerChanged)
    Q_PROPERTY(bool roundCorners READ roundCorners WRITE setRoundCorners NOTIFY layerChanged)
    // The corner radius as it was when roundCorners was last written; undefined before.
    Q_PROPERTY(QVariant currentCornerRadius READ currentCornerRadiusValue NOTIFY layerChanged)
    Q_PROPERTY(QSizeF shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY layerChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor RESET resetShadowColor
                   NOTIFY layerChanged)
    Q_PROPERTY(qreal shadowOpacity READ shadowOpacity WRITE setShadowOpacity NOTIFY layerChanged)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY layerChanged)

public:
    explicit LayerView(QQuickItem *parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor.value_or(QColor(Qt::transparent)); }
    void setBorderColor(const QColor &color);
    void resetBorderColor();
    bool roundCorners() const { return m_roundCorners; }
    void setRoundCorners(bool round);
    std::optional<qreal> currentCornerRadius() const { return m_currentCornerRadius; }
    QVariant currentCornerRadiusValue() const;
    QSizeF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QSizeF offset);
    QColor shadowColor() const { return m_shadowColor.value_or(QColor(Qt::transparent)); }
    void setShadowColor(const QColor &color);
    void resetShadowColor();
    qreal shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(qreal opacity);
    qreal shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(qreal radius);

signals:
    void layerChanged();

protected:
    // StandardView applies the rounding on a later turn of the main queue, then lays out.
    enum class Rounding { AtOnce, OnALaterTurn };
    LayerView(Rounding rounding, QQuickItem *parent);

    // Fades the border to `color` over `milliseconds` with the phone's ease-in curve, by
    // fading a second border in over the first: the frames in between cost only an opacity.
    void animateBorderColor(const QColor &color, int milliseconds);

    QRectF paintedArea() const override;
    void paint(QPainter &painter) override;
    // What a subclass draws over its background.
    virtual void paintContent(QPainter &painter) { Q_UNUSED(painter) }
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void layerChange();
    bool hasShadow() const;

    Rounding m_rounding = Rounding::AtOnce;
    QColor m_backgroundColor = Qt::transparent;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    // The phone's layer starts with opaque black for both.
    std::optional<QColor> m_borderColor = QColor(Qt::black);
    bool m_roundCorners = false;
    bool m_roundingWhenComplete = false;
    std::optional<qreal> m_currentCornerRadius;
    QSizeF m_shadowOffset{0, -3};
    std::optional<QColor> m_shadowColor = QColor(Qt::black);
    qreal m_shadowOpacity = 0;
    qreal m_shadowRadius = 3;
    LayerBorder *m_border;
    // The border fading in, while a colour change animates, and its colour.
    QPointer<LayerBorder> m_incomingBorder;
    QColor m_incomingBorderColor;
};
