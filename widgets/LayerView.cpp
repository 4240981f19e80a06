/*
 * Paints the layer of every kit view: a rounded background and a blurred shadow go into the view's
 * own texture, and the border is a separate LayerBorder item stacked above the content. Each
 * setter stores its value and calls layerChange, which pushes width, colour and radius to the
 * border items, repaints and emits layerChanged. A border colour can fade in on a second
 * LayerBorder, which hands its colour to the first when done. Rounding to half the width waits for
 * component completion, and in OnALaterTurn mode also for a later turn of the main queue.
 */
#include "LayerView.h"

#include "Queues.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <cmath>

// The border, drawn by an item of its own above the view's content, inside the view's bounds.
class LayerBorder : public TextureItem {
public:
    // A z of 1e6 keeps the border above sibling content items with ordinary z values.
    explicit LayerBorder(QQuickItem *parent) : TextureItem(parent) { setZ(1e6); }

    void set(qreal width, const QColor &color, qreal radius)
    {
        if (width == m_width && color == m_color && radius == m_radius)
            return;
        m_width = width;
        m_color = color;
        m_radius = radius;
        repaint();
    }

protected:
    QRectF paintedArea() const override
    {
        // With no width or a fully transparent colour the area is empty, so TextureItem drops the
        // node and draws nothing.
        return m_width > 0 && m_color.alpha() > 0 ? boundingRect() : QRectF();
    }
    void paint(QPainter &painter) override
    {
        const QRectF outer = boundingRect();
        // The width is capped at half the shorter side: a 40 by 20 view with width 15 draws width
        // 10, so the inner rectangle has zero height and the ring fills the view.
        const qreal width = std::min(m_width, std::min(outer.width(), outer.height()) / 2);
        QPainterPath ring;
        ring.addRoundedRect(outer, m_radius, m_radius);
        const qreal inner = std::max<qreal>(0, m_radius - width);
        ring.addRoundedRect(outer.adjusted(width, width, -width, -width), inner, inner);
        // Odd-even fill leaves the inner rounded rectangle hollow, so only the ring between the
        // two rectangles is filled.
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, m_color);
    }

private:
    qreal m_width = 0;
    QColor m_color;
    qreal m_radius = 0;
};

namespace {

// Three box blurs in each direction come close to a Gaussian of the shadow's blur radius.
void boxBlurAlpha(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int width = image.width();
    const int height = image.height();
    std::vector<int> line(size_t(std::max(width, height)));
    const auto pass = [&](bool horizontal) {
        const int length = horizontal ? width : height;
        const int lines = horizontal ? height : width;
        for (int l = 0; l < lines; ++l) {
            const auto at = [&](int i) -> uchar & {
                return horizontal ? image.scanLine(l)[i] : image.scanLine(i)[l];
            };
            // Each line is copied out first because the pass writes its results back into the same
            // pixels the sliding sum still needs.
            for (int i = 0; i < length; ++i)
                line[size_t(i)] = at(i);
            int sum = 0;
            // The window holds 2r+1 samples and pixels outside the image count as zero; with
            // radius 1, a lone 255 between zeros becomes 85 at itself and both neighbours.
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
            for (int i = 0; i < length; ++i) {
                at(i) = uchar(sum / (2 * radius + 1));
                const int out = i - radius;
                const int in = i + radius + 1;
                sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
}

} // namespace

QEasingCurve phoneEaseIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Control points (0.42, 0) and (1, 1) ending at (1, 1) give a curve that starts slowly and
    // speeds up toward the end.
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

LayerView::LayerView(QQuickItem *parent) : LayerView(Rounding::AtOnce, parent) {}

LayerView::LayerView(Rounding rounding, QQuickItem *parent)
    : TextureItem(parent), m_rounding(rounding), m_border(new LayerBorder(this))
{}

void LayerView::layerChange()
{
    m_border->set(m_borderWidth, borderColor(), m_cornerRadius);
    if (m_incomingBorder != nullptr)
        m_incomingBorder->set(m_borderWidth, m_incomingBorderColor, m_cornerRadius);
    repaint();
    emit layerChanged();
}

void LayerView::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    layerChange();
}

void LayerView::setCornerRadius(qreal radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    layerChange();
}

void LayerView::setBorderWidth(qreal width)
{
    if (m_borderWidth == width)
        return;
    m_borderWidth = width;
    layerChange();
}

void LayerView::setBorderColor(const QColor &color)
{
    // Deleting the incoming border also deletes its fade animation, which is its child, so a
    // running fade ends without its finish handler overwriting this colour.
    if (m_incomingBorder != nullptr)
        delete m_incomingBorder;
    m_borderColor = color;
    layerChange();
}

void LayerView::resetBorderColor()
{
    m_borderColor.reset();
    layerChange();
}

void LayerView::setRoundCorners(bool round)
{
    m_roundCorners = round;
    // A scene sets its properties before it gives the view its size, as a storyboard sets them
    // after the frame: the rounding waits until the scene has made the view.
    if (!isComponentComplete()) {
        m_roundingWhenComplete = true;
        return;
    }
    // The radius before this write is remembered; apply reads it back when rounding is off, and
    // currentCornerRadius exposes it.
    m_currentCornerRadius = m_cornerRadius;
    const auto apply = [this, round] {
        // Rounding uses the width at the moment apply runs: a 40 wide view gets radius 20, and a
        // later resize leaves it at 20.
        setCornerRadius(round ? width() / 2 : m_currentCornerRadius.value_or(0));
        if (round && m_rounding == Rounding::OnALaterTurn)
            polish();
    };
    if (m_rounding == Rounding::OnALaterTurn)
        MainQueue::async(apply, this);
    else
        apply();
    // layerChanged is emitted now even when the radius itself changes only on the later turn.
    emit layerChanged();
}

QVariant LayerView::currentCornerRadiusValue() const
{
    return m_currentCornerRadius ? QVariant(*m_currentCornerRadius) : QVariant();
}

void LayerView::setShadowOffset(QSizeF offset)
{
    if (m_shadowOffset == offset)
        return;
    m_shadowOffset = offset;
    layerChange();
}

void LayerView::setShadowColor(const QColor &color)
{
    m_shadowColor = color;
    layerChange();
}

void LayerView::resetShadowColor()
{
    m_shadowColor.reset();
    layerChange();
}

void LayerView::setShadowOpacity(qreal opacity)
{
    if (m_shadowOpacity == opacity)
        return;
    m_shadowOpacity = opacity;
    layerChange();
}

void LayerView::setShadowRadius(qreal radius)
{
    if (m_shadowRadius == radius)
        return;
    m_shadowRadius = radius;
    layerChange();
}

void LayerView::animateBorderColor(const QColor &color, int milliseconds)
{
    delete m_incomingBorder;
    auto *incoming = new LayerBorder(this);
    incoming->setSize(size());
    m_incomingBorderColor = color;
    incoming->set(m_borderWidth, color, m_cornerRadius);
    incoming->setOpacity(0);
    m_incomingBorder = incoming;
    auto *fade = new QPropertyAnimation(incoming, "opacity", incoming);
    fade->setDuration(milliseconds);
    fade->setEasingCurve(phoneEaseIn());
    fade->setEndValue(1.0);
    // The base border takes the new colour before the incoming one is removed, so the ring's
    // colour carries over from one border to the other.
    connect(fade, &QPropertyAnimation::finished, this, [this, incoming, color] {
        m_borderColor = color;
        m_border->set(m_borderWidth, color, m_cornerRadius);
        incoming->deleteLater();
        emit layerChanged();
    });
    fade->start();
}

void LayerView::componentComplete()
{
    TextureItem::componentComplete();
    if (m_roundingWhenComplete)
        setRoundCorners(m_roundCorners);
    m_roundingWhenComplete = false;
}

void LayerView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    TextureItem::geometryChange(newGeometry, oldGeometry);
    // Both border items sit at the view's origin, so matching their size to the view keeps the
    // ring on the view's edge.
    m_border->setSize(newGeometry.size());
    if (m_incomingBorder != nullptr)
        m_incomingBorder->setSize(newGeometry.size());
}

bool LayerView::hasShadow() const
{
    return m_shadowOpacity > 0 && shadowColor().alpha() > 0 &&
           (m_backgroundColor.alpha() > 0 || (m_borderWidth > 0 && borderColor().alpha() > 0));
}

QRectF LayerView::paintedArea() const
{
    QRectF area = boundingRect();
    if (hasShadow()) {
        // The shadow reaches twice the radius past the offset shape: a 100 by 50 view with offset
        // (0, -3) and radius 3 paints from (-6, -9) to (106, 53).
        const qreal spread = 2 * m_shadowRadius;
        area |= boundingRect()
                    .translated(m_shadowOffset.width(), m_shadowOffset.height())
                    .adjusted(-spread, -spread, spread, spread);
    }
    return area;
}

void LayerView::paint(QPainter &painter)
{
    QPainterPath shape;
    shape.addRoundedRect(boundingRect(), m_cornerRadius, m_cornerRadius);
    if (hasShadow()) {
        // The shadow follows what the layer draws: its background, or else its border.
        QPainterPath caster = shape;
        // With a transparent background only the border ring casts a shadow, cut out with the same
        // odd-even fill as LayerBorder.
        if (m_backgroundColor.alpha() == 0) {
            const qreal inset = m_borderWidth;
            const qreal inner = std::max<qreal>(0, m_cornerRadius - inset);
            caster.addRoundedRect(boundingRect().adjusted(inset, inset, -inset, -inset), inner,
                                  inner);
            caster.setFillRule(Qt::OddEvenFill);
        }
        const QRectF area = paintedArea();
        const qreal ratio = painter.device()->devicePixelRatioF();
        QImage alpha(
            QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
            QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter shadowPainter(&alpha);
            shadowPainter.setRenderHint(QPainter::Antialiasing);
            shadowPainter.scale(ratio, ratio);
            // Shifting by the area's top-left puts the painted area at the mask's origin, and
            // adding the offset moves the caster to where the shadow falls.
            shadowPainter.translate(-area.topLeft() +
                                    QPointF(m_shadowOffset.width(), m_shadowOffset.height()));
            shadowPainter.fillPath(caster, Qt::black);
        }
        // The box radius is half the shadow radius in device pixels, rounded: radius 3 at ratio 2
        // gives 3.
        boxBlurAlpha(alpha, int(std::lround(m_shadowRadius * ratio / 2)));
        QColor colour = shadowColor();
        // Opacity is clamped to 0..1 and scales the colour's own alpha, so opacity 0.5 on an
        // opaque colour gives alpha 0.5.
        colour.setAlphaF(colour.alphaF() * std::clamp<qreal>(m_shadowOpacity, 0, 1));
        QImage shadow(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.fill(colour);
        {
            QPainter tint(&shadow);
            // DestinationIn keeps the solid colour only as far as the blurred mask covers, which
            // turns the mask into a tinted shadow.
            tint.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tint.drawImage(0, 0, alpha);
        }
        shadow.setDevicePixelRatio(ratio);
        painter.drawImage(area.topLeft(), shadow);
    }
    // The background goes over the shadow and under the subclass content; the border is drawn by
    // its own item above all of this.
    if (m_backgroundColor.alpha() > 0)
        painter.fillPath(shape, m_backgroundColor);
    paintContent(painter);
}
