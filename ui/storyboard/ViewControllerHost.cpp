/*
 * Hosts view controllers in Quick items. Each host keeps one controller; show detaches the old
 * view, defers deleting the old controller, gives the new one this item's engine when it has none,
 * and makes its view fill the host. Representable hosts make their controller from the main
 * storyboard once the item is complete. Root hosts show the initial controller and register in a
 * file-wide list, which replaceEveryRoot walks.
 */
#include "ViewControllerHost.h"

#include "Storyboard.h"
#include "ViewController.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

ViewControllerHost::~ViewControllerHost()
{
    // Deletes at once, unlike show, which defers; the QPointer is null here if the controller is
    // already gone.
    delete m_controller;
}

void ViewControllerHost::show(ViewController *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller != nullptr) {
        // Unparenting takes the old view out of the scene right away, because deleteLater only
        // acts on a later event loop pass.
        m_controller->view()->setParentItem(nullptr);
        m_controller->deleteLater();
    }
    m_controller = controller;
    if (controller == nullptr)
        return;
    // Only a controller without an engine takes this item's; one that already has one keeps it.
    if (controller->engine() == nullptr)
        controller->setEngine(qmlEngine(this));
    ViewController::fill(this, controller->view());
}

void ViewSlot::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    if (view != nullptr)
        ViewController::fill(this, view);
    emit viewChanged();
}

ViewControllerRepresentable::ViewControllerRepresentable(QQuickItem *parent)
    : ViewControllerHost(parent)
{}

void ViewControllerRepresentable::setIdentifier(const QString &identifier)
{
    if (m_identifier == identifier)
        return;
    m_identifier = identifier;
    emit identifierChanged();
}

ViewController *ViewControllerRepresentable::makeViewController()
{
    return Storyboard::main(qmlEngine(this)).instantiateViewController(m_identifier);
}

void ViewControllerRepresentable::componentComplete()
{
    ViewControllerHost::componentComplete();
    // QML has set properties by now, so identifier is final; a later setIdentifier does not remake
    // the controller.
    show(makeViewController());
}

namespace {
// The root completed last; QPointer clears it when that root is destroyed.
QPointer<RootViewHost> keyWindowRootHost;
QList<QPointer<RootViewHost>> rootHosts;
} // namespace

RootViewHost *RootViewHost::keyWindowRoot()
{
    return keyWindowRootHost;
}

RootViewHost *RootViewHost::activeWindowRoot()
{
    const QWindow *active = QGuiApplication::focusWindow();
    if (active == nullptr)
        return nullptr;
    for (const QPointer<RootViewHost> &root : std::as_const(rootHosts))
        if (root != nullptr && root->window() == active)
            return root;
    return nullptr;
}

void RootViewHost::replaceEveryRoot(const std::function<QObject *()> &make)
{
    // A copy: a root may go while the others are made.
    const QList<QPointer<RootViewHost>> roots = rootHosts;
    for (const QPointer<RootViewHost> &root : roots) {
        if (root == nullptr)
            continue;
        // unique_ptr deletes a made object that is not a view controller; a controller is released
        // and the root owns it from then.
        std::unique_ptr<QObject> made(make());
        if (auto *controller = qobject_cast<ViewController *>(made.get())) {
            made.release();
            root->setRootViewController(controller);
        }
    }
}

void RootViewHost::componentComplete()
{
    ViewControllerHost::componentComplete();
    keyWindowRootHost = this;
    // Dead entries are pruned only here, when a new root registers.
    rootHosts.removeAll(nullptr);
    rootHosts.append(this);
    show(Storyboard::main(qmlEngine(this)).instantiateInitialViewController());
}
