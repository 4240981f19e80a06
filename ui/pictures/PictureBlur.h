#pragma once

#include "PictureItem.h"

#include <QPointer>
#include <QPointF>
#include <QtQml/qqml.h>

#include <array>

// `image` blurred with a Gaussian of `deviation` pixels, in both directions; beyond its edges
// the image is taken to go on as its edge pixels do, so the edges do not darken.
QImage gaussianBlurred(const QImage &image, qreal deviation);

// A blurred copy of a picture that lies behind the item, cut to a rounded rectangle with
// continuous corners. Behind a still picture (the screens' background, painted by a
// PictureItem) the blur is worked out once, small, on the processor: the renderer needs no
// layers and no shaders of its own for it, which keeps them off a launch.
//
// `backdrop` is the item behind; only a PictureItem without items of its own is blurred
// (`blursPicture`), anything else leaves this item empty. `origin` is where the item's top-left
// corner lies on the backdrop.
class PictureBlur : public PictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(bool blursPicture READ blursPicture NOTIFY blursPictureChanged)
    // The standard deviation of the blur is a third of it, in logical pixels.
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(QPointF origin READ origin WRITE setOrigin NOTIFY lookChanged)

public:
    explicit PictureBlur(QQuickItem *parent = nullptr);

    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *backdrop);
    bool blursPicture() const { return m_picture != nullptr; }
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QPointF origin() const { return m_origin; }
    void setOrigin(QPointF origin);

signals:
    void backdropChanged();
    void blursPictureChanged();

protected:
    void paintPicture(QPainter *painter, const QRectF &bounds) const override;

private:
    // Takes the backdrop as the picture to blur when it is a picture alone; asked again when
    // the backdrop's items change.
    void choosePicture();
    // The backdrop looks different: its blurred copy is made again when next painted.
    void backdropRepainted();

    QPointer<QQuickItem> m_backdrop;
    QPointer<PictureItem> m_picture;
    // The picture's look and size, which its blurred copy follows.
    std::array<QMetaObject::Connection, 3> m_followingPicture;
    qreal m_radius = 0;
    qreal m_cornerRadius = 0;
    QPointF m_origin;
    // The backdrop blurred at a reduced resolution, with a border of its edge pixels; made on the
    // render thread while the GUI thread waits, when painted.
    mutable QImage m_blurred;
};
