#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqml.h>

// A view that fades out towards one edge: a gradient masks it, transparent where the gradient is
// clear and shown where it is opaque. The gradient runs between two points in unit coordinates
// (chosen by the two modes) with its colour change between `startLocation` and `endLocation`;
// `invertMode` swaps which side shows. The mask is a layer effect, so what the view holds is
// really transparent there.
class FadingView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal startLocation READ startLocation WRITE setStartLocation NOTIFY maskChanged)
    Q_PROPERTY(qreal endLocation READ endLocation WRITE setEndLocation NOTIFY maskChanged)
    Q_PROPERTY(bool horizontalMode READ horizontalMode WRITE setHorizontalMode NOTIFY maskChanged)
    Q_PROPERTY(bool diagonalMode READ diagonalMode WRITE setDiagonalMode NOTIFY maskChanged)
    Q_PROPERTY(bool invertMode READ invertMode WRITE setInvertMode NOTIFY maskChanged)
    Q_PROPERTY(QPointF startPoint READ startPoint NOTIFY maskChanged)
    Q_PROPERTY(QPointF endPoint READ endPoint NOTIFY maskChanged)
    Q_PROPERTY(QColor startColor READ startColor NOTIFY maskChanged)
    Q_PROPERTY(QColor endColor READ endColor NOTIFY maskChanged)

public:
    explicit FadingView(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    qreal startLocation() const { return m_startLocation; }
    void setStartLocation(qreal location);
    qreal endLocation() const { return m_endLocation; }
    void setEndLocation(qreal location);
    bool horizontalMode() const { return m_horizontalMode; }
    void setHorizontalMode(bool on);
    bool diagonalMode() const { return m_diagonalMode; }
    void setDiagonalMode(bool on);
    bool invertMode() const { return m_invertMode; }
    void setInvertMode(bool on);

    QPointF startPoint() const;
    QPointF endPoint() const;
    QColor startColor() const;
    QColor endColor() const;

signals:
    void maskChanged();

protected:
    void componentComplete() override;

private:
    qreal m_startLocation = 0.05;
    qreal m_endLocation = 0.1;
    bool m_horizontalMode = false;
    bool m_diagonalMode = false;
    bool m_invertMode = false;
};
