/*
 * Drives the radio button's look: a RadioKnob child drawn once as a full disc and scaled between 1
 * and 0, plus the inherited border in the knob's colour. Layout passes requested on resize and on
 * completion call showStatus, which sets the look for the current status at once. setStatus
 * animates the change on a later turn of the main queue. The colour setters recolour at once
 * without animating.
 */
#include "RadioButton.h"

#include "Queues.h"

#include <QPainter>
#include <QPropertyAnimation>

// The knob: a disc drawn once at the size it has for status true; the other status and the
// frames in between are a scale about its centre, which is the button's centre.
class RadioKnob : public TextureItem {
public:
    explicit RadioKnob(QQuickItem *parent) : TextureItem(parent)
    {
        setObjectName(QStringLiteral("knob"));
        // Scaling about the centre lets scale 0 shrink the disc to the button's centre, the point
        // knobFrame(false) gives.
        setTransformOrigin(Center);
    }

    QColor color() const { return m_color; }
    void setColor(const QColor &color)
    {
        if (m_color == color)
            return;
        m_color = color;
        repaint();
    }

protected:
    void paint(QPainter &painter) override
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(boundingRect());
    }

private:
    QColor m_color;
};

RadioButton::RadioButton(QQuickItem *parent) : LayerView(parent), m_knob(new RadioKnob(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

QRectF RadioButton::knobFrame(bool status) const
{
    const qreal border = borderWidth();
    // Only the width is used for both sides; a 30 wide button with border 2 gives (4, 4, 22, 22).
    if (status)
        return QRectF(2 * border, 2 * border, width() - 4 * border, width() - 4 * border);
    return QRectF(width() / 2, width() / 2, 0, 0);
}

QRectF RadioButton::shownKnobFrame() const
{
    // Mapping through the item's transform includes the scale: at 0.5 that 22 wide disc shows as
    // (9.5, 9.5, 11, 11).
    return m_knob->mapRectToItem(this, m_knob->boundingRect());
}

QColor RadioButton::knobColor() const
{
    return m_knob->color();
}

void RadioButton::showStatus(bool status)
{
    // Stopping a running animation first keeps it from changing the scale after this pass sets it.
    if (m_knobAnimation != nullptr)
        m_knobAnimation->stop();
    setBorderColor(colorOf(status));
    m_knob->setColor(colorOf(status));
    const QRectF full = knobFrame(true);
    m_knob->setPosition(full.topLeft());
    m_knob->setSize(full.size());
    // The knob always keeps its full frame; status false is only scale 0.
    m_knob->setScale(status ? 1 : 0);
    // Again on every pass, which keeps the knob over the button's content.
    if (QQuickItem *last = childItems().constLast(); last != m_knob)
        m_knob->stackAfter(last);
}

void RadioButton::updatePolish()
{
    LayerView::updatePolish();
    showStatus(m_status);
}

void RadioButton::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    LayerView::geometryChange(newGeometry, oldGeometry);
    // Each resize asks for a layout pass, whose updatePolish fits the knob to the new size.
    polish();
}

void RadioButton::componentComplete()
{
    LayerView::componentComplete();
    polish();
}

void RadioButton::setThemeColor(const QColor &color)
{
    m_themeColor = color;
    m_knob->setColor(colorOf(m_status));
    setBorderColor(colorOf(m_status));
    emit colorsChanged();
}

void RadioButton::setDisabledColor(const QColor &color)
{
    m_disabledColor = color;
    m_knob->setColor(colorOf(m_status));
    setBorderColor(colorOf(m_status));
    emit colorsChanged();
}

void RadioButton::setIndexPath(const QVariant &indexPath)
{
    if (m_indexPath == indexPath)
        return;
    m_indexPath = indexPath;
    emit indexPathChanged();
}

void RadioButton::setStatus(bool status)
{
    // With no equality check, writing the same status still emits and runs the animation again.
    m_status = status;
    emit statusChanged();
    MainQueue::async(
        [this, status] {
            m_knob->setColor(colorOf(status));
            animateBorderColor(colorOf(status), animationMilliseconds);
            if (m_knobAnimation != nullptr)
                m_knobAnimation->stop();
            const QRectF full = knobFrame(true);
            m_knob->setPosition(full.topLeft());
            m_knob->setSize(full.size());
            // With no start value the animation starts from the current scale, so a tap during an
            // animation reverses from where the knob is.
            auto *animation = new QPropertyAnimation(m_knob, "scale", this);
            animation->setEasingCurve(phoneEaseIn());
            animation->setDuration(animationMilliseconds);
            animation->setEndValue(status ? 1.0 : 0.0);
            m_knobAnimation = animation;
            // DeleteWhenStopped frees the animation when it ends or is stopped, and the QPointer
            // then reads null.
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        },
        this);
}

void RadioButton::mousePressEvent(QMouseEvent *event)
{
    // The tap is the button's own: it neither highlights nor sends an action.
    event->accept();
    // The status flips on press, not on release.
    setStatus(!m_status);
}
