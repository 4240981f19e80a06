#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqml.h>
#include <QVariantMap>

#include <functional>
#include <vector>

class AlertController;

// A screen in the phone's view-controller style: a C++ object that owns one view, an item tree
// that a storyboard scene builds (or `loadView()` makes in code). The scene's items that the
// controller needs are its outlets, weak references found by object name when the scene is made;
// the scene's buttons call the controller's actions (slots) through `sendAction`.
//
// The view loads on first use of `view()`, so whoever makes a controller may set it up before
// `viewDidLoad()` runs. `viewWillLayoutSubviews()` runs before every frame that follows a size
// change, the first showing or a change of the desktop's palette.
class ViewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("View controllers come from a storyboard or from code")

public:
    enum class PresentationStyle {
        // A sheet over the presenter, as the phone shows a page sheet.
        Sheet,
        // A cover over the whole window.
        FullScreen,
        // A cover over the whole window that keeps the presenter's screen laid out behind it.
        OverFullScreen,
    };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // Loads the view when it was not loaded yet.
    QQuickItem *view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // The engine that makes the view; a storyboard sets it, a parent or presenter hands down its
    // own.
    QQmlEngine *engine() const { return m_engine; }
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    PresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(PresentationStyle style) { m_presentationStyle = style; }

    // Shows `presented` over this controller's window, animated, and keeps it until it is
    // dismissed. Nothing happens, with a console line, while this controller's view has no window
    // or something else is presented already.
    void present(ViewController *presented);
    void present(AlertController *alert);
    // Presents `presented`, made for this call, and answers whether it shows. A refused
    // presentation has printed why, and the controller that was not taken goes.
    bool presentOrDiscard(ViewController *presented);
    // Whether a presentation of this controller (a controller or an alert) is up or closing.
    bool isPresenting() const { return m_presentation != nullptr; }
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }

    // Dismisses what this controller presents; without, this controller itself: from its
    // presenter, or else from the presentation (sheet, cover) that shows its view, which then
    // writes false to its flag.
    Q_INVOKABLE void dismiss();

    void addChild(ViewController *child);
    void removeFromParent();
    ViewController *parentViewController() const { return m_parent; }
    QList<ViewController *> children() const { return m_children; }
    virtual void willMoveToParent(ViewController *parent) { Q_UNUSED(parent) }
    virtual void didMoveToParent(ViewController *parent) { Q_UNUSED(parent) }

    // Calls the action (a slot of the controller) that a scene's control names, with the control
    // as sender when the slot takes one. An unknown action is a console line.
    Q_INVOKABLE void sendAction(const QString &action, QObject *sender = nullptr);

    // The outlet names of this class, in declaration order.
    QStringList outletNames() const;
    // Connects every outlet to the item of its name in `scene`. Returns the first outlet that
    // finds no item of its name and type, empty when all connected.
    QString connectOutlets(QQuickItem *scene);
    // Takes `scene` as the view; it must already hold the outlets.
    void adoptView(QQuickItem *scene);

    // Puts `item` into `place` at its origin, the same size as `place` however that changes.
    // An item that nothing owns yet becomes `place`'s.
    static void fill(QQuickItem *place, QQuickItem *item);

signals:
    // What this controller presented has closed, and it may present again.
    void presentationClosed();

protected:
    // Makes the view of a controller that has no scene: an empty item.
    virtual void loadView();
    void setView(QQuickItem *view);
    // For a controller made in code: takes as its view the QML item that `url` makes with
    // `properties`; an empty one, with the component's errors as a console line, when it fails.
    void loadViewFrom(const QString &url, const QVariantMap &properties);
    // An item made by `component` with `properties`; none, and nothing left over, when the
    // component did not load (its errorString() says why) or makes no item.
    static QQuickItem *makeItem(QQmlComponent &component, const QVariantMap &properties);
    // Puts into `place` (an outlet, the view), which then owns it, the item that the component
    // at `url` makes with `properties`; none, with the component's errors as a console line, when
    // it fails.
    QQuickItem *makeItemIn(QQuickItem *place, const QString &url, const QVariantMap &properties);
    virtual void viewDidLoad() {}
    virtual void viewWillLayoutSubviews() {}

    // Declares a weak outlet; only in the constructor.
    template <typename T> void declareOutlet(const QString &name, QPointer<T> &outlet)
    {
        m_outlets.push_back({name, [&outlet](QObject *found) {
                                 outlet = qobject_cast<T *>(found);
                                 return !outlet.isNull();
                             }});
    }

private slots:
    void presentationStateChanged();

private:
    friend class ViewControllerScene;
    void layoutRequested();
    bool canPresent(const QString &what);
    // The engine that makes views for this controller: its own, or else its view's.
    QQmlEngine *viewEngine() const;
    QQuickItem *makePresentation(const QString &url, const QVariantMap &properties,
                                 QObject *presented);

    struct Outlet {
        QString name;
        std::function<bool(QObject *)> connect;
    };
    std::vector<Outlet> m_outlets;
    QPointer<QQuickItem> m_view;
    bool m_viewDidLoad = false;
    QPointer<QQmlEngine> m_engine;
    PresentationStyle m_presentationStyle = PresentationStyle::Sheet;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    // The sheet, cover or alert that shows what this controller presents, and that object.
    QPointer<QQuickItem> m_presentation;
    QPointer<QObject> m_presentedObject;
    QPointer<ViewController> m_parent;
    QList<ViewController *> m_children;
};
