/*
 * Holds a gradient mask as properties and attaches it. Once the component is complete, it builds a
 * provider from QML and makes the provider's mask the effect of this item's layer, then enables
 * the layer. Every setter emits maskChanged even when the value is unchanged.
 */
#include "FadingView.h"

#include <QQmlComponent>
#include <QQmlEngine>

void FadingView::setStartLocation(qreal location)
{
    m_startLocation = location;
    emit maskChanged();
}

void FadingView::setEndLocation(qreal location)
{
    m_endLocation = location;
    emit maskChanged();
}

void FadingView::setHorizontalMode(bool on)
{
    m_horizontalMode = on;
    emit maskChanged();
}

void FadingView::setDiagonalMode(bool on)
{
    m_diagonalMode = on;
    emit maskChanged();
}

void FadingView::setInvertMode(bool on)
{
    m_invertMode = on;
    emit maskChanged();
}

QPointF FadingView::startPoint() const
{
    // Horizontal runs left to right at mid-height, or top-right to bottom-left when diagonal.
    // Vertical runs top to bottom, or top-left to bottom-right when diagonal.
    if (m_horizontalMode)
        return m_diagonalMode ? QPointF(1, 0) : QPointF(0, 0.5);
    return m_diagonalMode ? QPointF(0, 0) : QPointF(0.5, 0);
}

QPointF FadingView::endPoint() const
{
    if (m_horizontalMode)
        return m_diagonalMode ? QPointF(0, 1) : QPointF(1, 0.5);
    return m_diagonalMode ? QPointF(1, 1) : QPointF(0.5, 1);
}

QColor FadingView::startColor() const
{
    return m_invertMode ? QColor(Qt::white) : QColor(Qt::transparent);
}

QColor FadingView::endColor() const
{
    return m_invertMode ? QColor(Qt::transparent) : QColor(Qt::black);
}

void FadingView::componentComplete()
{
    QQuickItem::componentComplete();
    QQmlEngine *engine = qmlEngine(this);
    auto *layer = property("layer").value<QObject *>();
    // Without an engine or a layer object, the view stays unmasked.
    if (engine == nullptr || layer == nullptr)
        return;
    QQmlComponent providerComponent(
        engine, QUrl(QStringLiteral("qrc:/Brisvale/Widgets/FadingMaskProvider.qml")));
    QObject *provider = providerComponent.create(qmlContext(this));
    if (provider == nullptr)
        return;
    // Parenting ties the provider's lifetime to this view.
    provider->setParent(this);
    layer->setProperty("effect", provider->property("mask"));
    layer->setProperty("enabled", true);
}
