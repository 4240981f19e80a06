/*
 * Draws a vector resource through one QSvgRenderer into the picture that PictureItem paints.
 * load() swaps the document, sets the implicit size to its view box and repaints, and the setters
 * repaint only on a real change. SymbolImage and AssetImage turn a name into a resource path
 * through their catalogues and load it.
 */
#include "SvgImage.h"

#include "ImageCatalog.h"

#include <QDebug>
#include <QPainter>

SvgImage::SvgImage(QQuickItem *parent) : PictureItem(parent) {}

void SvgImage::setColor(const QColor &color)
{
    if (changeLook(m_color, color))
        emit colorChanged();
}

void SvgImage::setFillMode(FillMode mode)
{
    if (changeLook(m_fillMode, mode))
        emit fillModeChanged();
}

qreal SvgImage::aspectRatio() const
{
    const QSizeF size = m_renderer.viewBoxF().size();
    return size.isEmpty() ? 1.0 : size.width() / size.height();
}

void SvgImage::load(const QString &resourcePath)
{
    // Loading empty data clears the renderer, so a path that fails leaves the item empty instead
    // of showing the previous picture.
    if (resourcePath.isEmpty() || !m_renderer.load(resourcePath))
        m_renderer.load(QByteArray());
    const QSizeF size = m_renderer.isValid() ? m_renderer.viewBoxF().size() : QSizeF();
    setImplicitSize(size.width(), size.height());
    repaint();
    emit pictureChanged();
}

void SvgImage::paintPicture(QPainter *painter, const QRectF &bounds) const
{
    if (!m_renderer.isValid() || bounds.isEmpty())
        return;
    QRectF target = bounds;
    if (m_fillMode != Stretch) {
        // Fit scales the view box to lie inside the bounds and Crop to cover them, centred either
        // way: a 24×12 view box in 30×30 bounds fits as 30×15 at y 7.5, or crops to 60×30 at x
        // -15, cut back by the clip.
        const QSizeF fitted = m_renderer.viewBoxF().size().scaled(
            bounds.size(),
            m_fillMode == PreserveAspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        target = QRectF(QPointF(), fitted);
        target.moveCenter(bounds.center());
    }
    painter->setClipRect(bounds);
    m_renderer.render(painter, target);
    if (!m_color.isValid())
        return;
    // A template image: the canvas held nothing else, so the picture keeps only its shape.
    painter->setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter->fillRect(bounds, m_color);
}

SymbolImage::SymbolImage(QQuickItem *parent) : SvgImage(parent)
{
    setColor(Qt::black);
    setFillMode(PreserveAspectFit);
}

void SymbolImage::setSystemName(const QString &name)
{
    if (m_systemName == name)
        return;
    m_systemName = name;
    const QString path = SFSymbols::resourcePath(name);
    if (path.isEmpty())
        qWarning() << "SymbolImage: no icon for the symbol" << name;
    load(path);
    emit systemNameChanged();
}

void AssetImage::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    const QString path = AssetCatalog::resourcePath(name);
    if (path.isEmpty())
        qWarning() << "AssetImage: no asset named" << name;
    load(path);
    emit nameChanged();
}
