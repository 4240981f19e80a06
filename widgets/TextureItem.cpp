/*
 * Turns painter drawing into a scene graph texture: repaint marks the picture dirty, and
 * updatePaintNode draws paintedArea into an image and wraps it in an image node, but only when the
 * picture is dirty or there is no node yet.
 */
#include "TextureItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

TextureItem::TextureItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void TextureItem::repaint()
{
    m_dirty = true;
    update();
}

void TextureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Moves leave the texture as it is; only a new size draws it again.
    if (newGeometry.size() != oldGeometry.size())
        repaint();
}

QSGNode *TextureItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    const QRectF area = paintedArea();
    // An empty painted area removes the node, so the item shows nothing.
    if (area.isEmpty()) {
        delete node;
        return nullptr;
    }
    if (node != nullptr && !m_dirty)
        return node;
    m_dirty = false;
    // A new node for a new picture: the old one takes its texture with it.
    delete node;

    const qreal ratio = window()->effectiveDevicePixelRatio();
    QImage image(QSize(int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-area.topLeft());
        paint(painter);
    }
    QSGImageNode *imageNode = window()->createImageNode();
    imageNode->setOwnsTexture(true);
    imageNode->setFiltering(QSGTexture::Linear);
    imageNode->setTexture(window()->createTextureFromImage(image));
    // The rect uses the rounded-up pixel size: 10.3 wide at ratio 2 becomes 21 pixels and a 10.5
    // wide rect, so the picture is not stretched.
    imageNode->setRect(QRectF(area.topLeft(), QSizeF(image.size()) / ratio));
    return imageNode;
}
