#pragma once

#include <QImage>
#include <QQuickItem>

class QPainter;

// An item that draws itself with a painter into a texture, again only when it asks for it or its
// size changes, so that moving, scaling or fading it costs the scene graph nothing but a
// transform or an opacity. It may draw beyond its bounds (a shadow).
class TextureItem : public QQuickItem {
    Q_OBJECT

public:
    explicit TextureItem(QQuickItem *parent = nullptr);

protected:
    // The area it draws, in its own coordinates.
    virtual QRectF paintedArea() const { return boundingRect(); }
    // Draws in its own coordinates, with the painter's origin at the item's.
    virtual void paint(QPainter &painter) = 0;
    // Draws anew for the next frame.
    void repaint();

    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    bool m_dirty = true;
};
