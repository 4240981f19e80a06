#pragma once

#include <QImage>
#include <QQuickItem>

// An item drawn from a picture that it paints itself, with antialiasing, at the window's device
// pixel ratio. The picture becomes a texture of the renderer and is not kept. A subclass whose
// item is alike all along its middle may paint a smaller picture than the item, which is laid
// over it in nine parts: its corners (`stretchMargin()` in from each edge) at their size, the
// edges and the middle stretched; the item's own size then paints nothing when it changes.
class PictureItem : public QQuickItem {
    Q_OBJECT

public:
    explicit PictureItem(QQuickItem *parent = nullptr);

    // The picture painted at `size` (logical pixels), `ratio` device pixels to one.
    QImage picture(QSizeF size, qreal ratio) const;
    // The picture painted at `size` and stretched to fill `pixels` whole, so that no last row
    // or column is only partly painted (a reduced copy of a size that is no whole number of
    // its pixels).
    QImage picture(QSizeF size, QSize pixels) const;
    // The logical size of the picture the item is drawn from; by default the item's own size.
    virtual QSizeF pictureSize() const { return size(); }
    // How far in from each edge a smaller picture's corners reach.
    virtual qreal stretchMargin() const { return 0; }

signals:
    // The item looks different from now on; its picture is painted again for the next frame.
    void lookChanged();

protected:
    // Paints the item as it looks at `bounds` (at the origin, logical pixels) on a clear canvas of
    // its own.
    virtual void paintPicture(QPainter *painter, const QRectF &bounds) const = 0;
    // The item looks different now: its picture is painted again for the next frame, and
    // lookChanged() tells whoever follows it.
    void repaint();
    // Sets `field`, which the picture shows, to `value`, and repaints when that changes it;
    // whether it did.
    template <typename T> bool changeLook(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        repaint();
        return true;
    }

    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // A window on a screen of another pixel ratio paints the picture again, sharp there.
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QImage paintedImage(QSizeF size, QSize pixels, qreal xScale, qreal yScale) const;

    // Written on the GUI thread, read by the render thread while the GUI thread waits for it.
    bool m_pictureStale = true;
};
