/*
 * Kit views built on LayerView: an image view, a one-line label and a tappable button, each
 * drawing its content through paintContent over the layer's background. Setters ignore writes of
 * the current value, and setters that change the look call repaint so the texture is drawn again.
 */
#include "KitViews.h"

#include "Theme.h"

#include <QPainter>
#include <QQmlFile>

void BaseImageView::setSource(const QUrl &source)
{
    if (m_source == source)
        return;
    m_source = source;
    // A URL that does not resolve, or a file that fails to load, leaves a null image, and
    // paintContent then draws nothing.
    m_image = QImage(QQmlFile::urlToLocalFileOrQrc(source));
    repaint();
    emit sourceChanged();
}

void BaseImageView::paintContent(QPainter &painter)
{
    if (!m_image.isNull())
        painter.drawImage(boundingRect(), m_image);
}

StandardLabel::StandardLabel(QQuickItem *parent) : LayerView(parent)
{
    m_font.setFamily(Theme::fontFamily());
    m_font.setPixelSize(17);
}

void StandardLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    repaint();
    emit textChanged();
}

void StandardLabel::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    repaint();
    emit textChanged();
}

void StandardLabel::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    repaint();
    emit textChanged();
}

void StandardLabel::paintContent(QPainter &painter)
{
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(boundingRect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

BaseButton::BaseButton(QQuickItem *parent) : LayerView(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void BaseButton::setIndexPath(const QVariant &indexPath)
{
    if (m_indexPath == indexPath)
        return;
    m_indexPath = indexPath;
    emit indexPathChanged();
}

void BaseButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void BaseButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    setPressed(true);
}

void BaseButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    setPressed(false);
    // Reading the state before clearing it means a click needs both a press this item saw and a
    // release within the item's bounds.
    if (wasPressed && contains(event->position()))
        emit clicked();
}

void BaseButton::mouseUngrabEvent()
{
    // Losing the grab ends the press without emitting clicked.
    setPressed(false);
}
