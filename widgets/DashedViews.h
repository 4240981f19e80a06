#pragma once

#include "TextureItem.h"

#include <QColor>
#include <QtQml/qqml.h>

// A dashed line through the middle of the view, as thick as the view: vertical when the view is
// higher than wide, else horizontal. The properties take effect at the next drawing (a change of
// size); they do not ask for one.
class DashedLineView : public TextureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal perDashLength MEMBER m_perDashLength)
    Q_PROPERTY(qreal spaceBetweenDash MEMBER m_spaceBetweenDash)
    Q_PROPERTY(QColor dashColor MEMBER m_dashColor)

public:
    explicit DashedLineView(QQuickItem *parent = nullptr) : TextureItem(parent) {}

protected:
    void paint(QPainter &painter) override;

private:
    qreal m_perDashLength = 2;
    qreal m_spaceBetweenDash = 2;
    // The phone's light grey.
    QColor m_dashColor = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
};

// A dashed rounded rectangle along the view's edge, one point wide. Its colour and dashes are
// taken when a scene has made it (the storyboard's awake step) and stay; the corner radius takes
// effect at the next drawing. A view made in code, outside a scene, draws nothing.
class DashedBorderView : public TextureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor MEMBER m_lineColor)
    Q_PROPERTY(qreal cornerRadi MEMBER m_cornerRadius)
    Q_PROPERTY(int lineLength MEMBER m_lineLength)
    Q_PROPERTY(int lineSpacing MEMBER m_lineSpacing)

public:
    explicit DashedBorderView(QQuickItem *parent = nullptr) : TextureItem(parent) {}

protected:
    void componentComplete() override;
    QRectF paintedArea() const override;
    void paint(QPainter &painter) override;

private:
    QColor m_lineColor = Qt::white;
    qreal m_cornerRadius = 6.0;
    int m_lineLength = 7;
    int m_lineSpacing = 7;
    // What the awake step gave the border; nothing before it.
    bool m_awake = false;
    QColor m_strokeColor;
    QList<qreal> m_dashes;
};
