/*
 * Serves as the root item of a view controller's view: it draws an optional solid background and
 * turns size, window, visibility and palette changes into polish requests. Its updatePolish then
 * asks the controller to lay out. The controller is held weakly, so once it is destroyed the
 * requests simply stop.
 */
#include "ViewControllerScene.h"

#include "ViewController.h"

#include <QEvent>
#include <QQuickWindow>
#include <QSGRectangleNode>

ViewControllerScene::ViewControllerScene(QQuickItem *parent) : QQuickItem(parent)
{
    // Without ItemHasContents, updatePaintNode is never called and no background is drawn.
    setFlag(ItemHasContents);
    // A change of the application's palette reaches a window's items as a change of their
    // inherited palette.
    connect(this, &QQuickItem::paletteChanged, this, &QQuickItem::polish);
}

void ViewControllerScene::setCustomClass(const QString &name)
{
    if (m_customClass == name)
        return;
    m_customClass = name;
    emit customClassChanged();
}

void ViewControllerScene::setController(ViewController *controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void ViewControllerScene::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    emit backgroundColorChanged();
    update();
}

void ViewControllerScene::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // Only a real size change re-lays out; a move alone keeps the layout.
        polish();
        update();
    }
}

void ViewControllerScene::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Polishes on entering a window or becoming visible, not on leaving or hiding.
    if ((change == ItemSceneChange && value.window != nullptr) ||
        (change == ItemVisibleHasChanged && value.boolValue))
        polish();
}

bool ViewControllerScene::event(QEvent *event)
{
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        polish();
    return QQuickItem::event(event);
}

void ViewControllerScene::updatePolish()
{
    if (m_controller != nullptr)
        m_controller->layoutRequested();
}

QSGNode *ViewControllerScene::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    // A transparent colour or an empty size drops the node so nothing renders; a later update with
    // a visible colour makes a fresh rectangle.
    if (m_backgroundColor.alpha() == 0 || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    auto *rectangle = static_cast<QSGRectangleNode *>(node);
    if (rectangle == nullptr)
        rectangle = window()->createRectangleNode();
    rectangle->setRect(boundingRect());
    rectangle->setColor(m_backgroundColor);
    return rectangle;
}
