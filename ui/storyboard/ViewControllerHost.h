#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

#include <functional>

class ViewController;

// An item that shows one view controller's view, filling it, and owns the controller.
class ViewControllerHost : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ViewControllerHost(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    ~ViewControllerHost() override;

    ViewController *viewController() const { return m_controller; }

protected:
    // Shows `controller` in place of the one shown until now, which is deleted.
    void show(ViewController *controller);

private:
    QPointer<ViewController> m_controller;
};

// The place that a presentation gives the view it shows: the view fills it.
class ViewSlot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit ViewSlot(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

signals:
    void viewChanged();

private:
    QPointer<QQuickItem> m_view;
};

// The SwiftUI side's way to show a view controller: every time the item is made (a sheet or a
// cover makes its content anew for each showing) it makes a new controller and shows its view.
// By default the controller is the storyboard "Main"'s scene `identifier`; a subclass that sets
// the controller up overrides `makeViewController()`.
class ViewControllerRepresentable : public ViewControllerHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)

public:
    explicit ViewControllerRepresentable(QQuickItem *parent = nullptr);

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier);

signals:
    void identifierChanged();

protected:
    virtual ViewController *makeViewController();
    void componentComplete() override;

private:
    QString m_identifier;
};

// The window's root: shows the storyboard "Main"'s initial view controller, and lets the UI
// language switcher put a freshly made one in its place.
class RootViewHost : public ViewControllerHost {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RootViewHost(QQuickItem *parent = nullptr) : ViewControllerHost(parent) {}

    // The root of the window made last, as the phone's key window.
    static RootViewHost *keyWindowRoot();
    // The root in the window that is active now (the one with the keyboard focus); none when no
    // window of the app is active or the active one has no root.
    static RootViewHost *activeWindowRoot();
    // Gives every window's root a controller that `make` makes for it, and drops the old one
    // with its view tree; the engine and the app-wide objects stay. A made object that is no
    // view controller leaves that root as it was. The UI language switcher's window-root
    // replacement.
    static void replaceEveryRoot(const std::function<QObject *()> &make);

    ViewController *rootViewController() const { return viewController(); }
    void setRootViewController(ViewController *controller) { show(controller); }

protected:
    void componentComplete() override;
};
