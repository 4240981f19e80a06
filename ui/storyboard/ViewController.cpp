/*
 * view() makes a controller's view lazily, calling loadView at most once and viewDidLoad once.
 * Presenting creates a QML presentation item over the window's content, parents it to the
 * presented object and watches its shown and isShown flags; when both are false,
 * presentationStateChanged clears the links and deletes the presented object later. dismiss walks
 * from a presented controller to its presenter. Children are kept in m_children with a weak back
 * link, and the destructor clears both sides.
 */
#include "ViewController.h"

#include "AlertController.h"
#include "Console.h"
#include "ObjectSearch.h"
#include "Presentation.h"
#include "ViewControllerScene.h"

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

const QString presentationUrl =
    QStringLiteral("qrc:/Brisvale/Ui/storyboard/ViewControllerPresentation.qml");
const QString alertPresentationUrl =
    QStringLiteral("qrc:/Brisvale/Ui/storyboard/AlertPresentation.qml");

QString describe(const QObject *object)
{
    return QString::fromUtf8(object->metaObject()->className());
}

} // namespace

ViewController::ViewController(QObject *parent) : QObject(parent) {}

ViewController::~ViewController()
{
    // Both links are cleared so that neither side keeps a pointer to this deleted controller.
    if (m_parent != nullptr)
        m_parent->m_children.removeOne(this);
    for (ViewController *child : std::as_const(m_children))
        child->m_parent = nullptr;
}

QQuickItem *ViewController::view()
{
    // The flag, not m_view, marks loading as done, so a view adopted from a scene skips loadView
    // but still gets viewDidLoad.
    if (!m_viewDidLoad) {
        if (m_view == nullptr)
            loadView();
        m_viewDidLoad = true;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    setView(new ViewControllerScene);
}

void ViewController::setView(QQuickItem *view)
{
    m_view = view;
    // The controller becomes the view's QObject owner, so the view is deleted with it.
    view->setParent(this);
    if (auto *scene = qobject_cast<ViewControllerScene *>(view))
        scene->setController(this);
}

void ViewController::loadViewFrom(const QString &url, const QVariantMap &properties)
{
    QQmlComponent component(m_engine, QUrl(url));
    QQuickItem *view = makeItem(component, properties);
    if (view == nullptr) {
        Console::print(component.errorString());
        // The base loadView is named explicitly, so an override that calls loadViewFrom cannot
        // recurse.
        ViewController::loadView();
        return;
    }
    setView(view);
}

QQuickItem *ViewController::makeItem(QQmlComponent &component, const QVariantMap &properties)
{
    // Qt 6.4 crashes making an object of a component that failed to load.
    if (!component.isReady())
        return nullptr;
    QObject *made = component.createWithInitialProperties(properties);
    auto *item = qobject_cast<QQuickItem *>(made);
    // A root object that is not an item is deleted here rather than left behind.
    if (item == nullptr)
        delete made;
    return item;
}

QQuickItem *ViewController::makeItemIn(QQuickItem *place, const QString &url,
                                       const QVariantMap &properties)
{
    QQmlComponent component(viewEngine(), QUrl(url));
    QQuickItem *item = makeItem(component, properties);
    if (item == nullptr) {
        Console::print(component.errorString().trimmed());
        return nullptr;
    }
    // setParent gives ownership and setParentItem gives the visual place; a visual parent alone
    // does not own the item.
    item->setParent(place);
    item->setParentItem(place);
    return item;
}

void ViewController::fill(QQuickItem *place, QQuickItem *item)
{
    // An item that already has an owner, such as a spinner's view, keeps it.
    if (item->parent() == nullptr)
        item->setParent(place);
    item->setParentItem(place);
    item->setPosition(QPointF(0, 0));
    item->setSize(place->size());
    // item is the context object, so these connections end with it; resizing place to 320×480
    // makes item 320×480 too.
    QObject::connect(place, &QQuickItem::widthChanged, item,
                     [item, place] { item->setWidth(place->width()); });
    QObject::connect(place, &QQuickItem::heightChanged, item,
                     [item, place] { item->setHeight(place->height()); });
}

QStringList ViewController::outletNames() const
{
    QStringList names;
    for (const Outlet &outlet : m_outlets)
        names.append(outlet.name);
    return names;
}

QString ViewController::connectOutlets(QQuickItem *scene)
{
    // Outlets are tried in declaration order; the first failure stops the loop, and the outlets
    // before it stay connected.
    for (const Outlet &outlet : m_outlets) {
        QObject *found = findNamedObject(scene, outlet.name);
        if (found == nullptr || !outlet.connect(found))
            return outlet.name;
    }
    return {};
}

void ViewController::adoptView(QQuickItem *scene)
{
    setView(scene);
}

void ViewController::layoutRequested()
{
    if (m_viewDidLoad)
        viewWillLayoutSubviews();
}

QQmlEngine *ViewController::viewEngine() const
{
    return m_engine != nullptr ? m_engine.data() : qmlEngine(m_view);
}

bool ViewController::canPresent(const QString &what)
{
    // view() may load the view here; the presentation needs its window's content item.
    if (m_presentation == nullptr && view()->window() != nullptr)
        return true;
    Console::print(QStringLiteral("Attempt to present ") + what + QStringLiteral(" on ") +
                   describe(this) +
                   (m_presentation != nullptr ? QStringLiteral(", which is already presenting")
                                              : QStringLiteral(", whose view is not in a window")));
    return false;
}

QQuickItem *ViewController::makePresentation(const QString &url, const QVariantMap &properties,
                                             QObject *presented)
{
    QQmlEngine *engine = viewEngine();
    if (engine == nullptr) {
        Console::print(describe(this) + QStringLiteral(" has no QML engine to present with"));
        return nullptr;
    }
    QQmlComponent component(engine, QUrl(url));
    QQuickItem *presentation = makeItem(component, properties);
    if (presentation == nullptr) {
        Console::print(component.errorString());
        return nullptr;
    }
    // Owned by the presented object, so deleting that object later removes the presentation item
    // too.
    presentation->setParent(presented);
    presentation->setParentItem(m_view->window()->contentItem());
    m_presentation = presentation;
    m_presentedObject = presented;
    // Connected by signature string because these signals belong to the QML type; both flags are
    // watched because closing finishes only when both are false.
    connect(presentation, SIGNAL(shownChanged()), this, SLOT(presentationStateChanged()));
    connect(presentation, SIGNAL(isShownChanged()), this, SLOT(presentationStateChanged()));
    presentation->setProperty("shown", true);
    return presentation;
}

void ViewController::present(ViewController *presented)
{
    // Parented before the check, so even a refused controller has an owner.
    presented->setParent(this);
    if (!canPresent(describe(presented)))
        return;
    if (presented->m_engine == nullptr)
        presented->m_engine = viewEngine();
    // Only Sheet gives false; both cover styles show full screen.
    const bool fullScreen = presented->m_presentationStyle != PresentationStyle::Sheet;
    if (makePresentation(presentationUrl,
                         {{QStringLiteral("presentedView"), QVariant::fromValue(presented->view())},
                          {QStringLiteral("fullScreen"), fullScreen}},
                         presented) == nullptr)
        return;
    m_presented = presented;
    presented->m_presenting = this;
}

bool ViewController::presentOrDiscard(ViewController *presented)
{
    present(presented);
    // On refusal, present leaves m_presented at its old value, either null or an earlier
    // controller.
    if (m_presented == presented)
        return true;
    presented->deleteLater();
    return false;
}

void ViewController::present(AlertController *alert)
{
    alert->setParent(this);
    if (!canPresent(describe(alert)))
        return;
    QStringList titles;
    QVariantList roles;
    for (const AlertController::Action &action : alert->actions()) {
        titles.append(action.title);
        // Each style goes as its enum int: Default 0, Cancel 1, Destructive 2.
        roles.append(int(action.style));
    }
    QQuickItem *presentation = makePresentation(alertPresentationUrl,
                                                {{QStringLiteral("title"), alert->title()},
                                                 {QStringLiteral("message"), alert->message()},
                                                 {QStringLiteral("actionTitles"), titles},
                                                 {QStringLiteral("actionRoles"), roles}},
                                                alert);
    if (presentation != nullptr)
        connect(presentation, SIGNAL(actionTriggered(int)), alert, SLOT(trigger(int)));
}

void ViewController::presentationStateChanged()
{
    // Either flag still true means the presentation is open or still animating closed, so nothing
    // is torn down yet.
    if (m_presentation == nullptr || m_presentation->property("shown").toBool() ||
        m_presentation->property("isShown").toBool())
        return;
    // The presentation has closed: what it showed goes with it.
    if (m_presented != nullptr)
        m_presented->m_presenting = nullptr;
    m_presented = nullptr;
    m_presentation = nullptr;
    // This also takes the presentation item with it, since the presented object owns it.
    if (m_presentedObject != nullptr)
        m_presentedObject->deleteLater();
    emit presentationClosed();
}

void ViewController::dismiss()
{
    if (m_presentation != nullptr) {
        // Only the flag is cleared here; teardown follows in presentationStateChanged once the
        // item reports both flags false.
        m_presentation->setProperty("shown", false);
        return;
    }
    if (m_presenting != nullptr) {
        // A presented controller asks its presenter, which then clears its own flag.
        m_presenting->dismiss();
        return;
    }
    if (m_view != nullptr)
        qobject_cast<PresentationAttached *>(qmlAttachedPropertiesObject<Presentation>(m_view))
            ->dismiss();
}

void ViewController::addChild(ViewController *child)
{
    if (child->m_parent == this)
        return;
    // A child of another controller first leaves it and gets didMoveToParent(nullptr);
    // didMoveToParent(this) is left to the caller, as attachSpinner does.
    child->removeFromParent();
    child->willMoveToParent(this);
    child->setParent(this);
    child->m_parent = this;
    // An engine of the child's own is kept; only a missing one is inherited.
    if (child->m_engine == nullptr)
        child->m_engine = m_engine;
    m_children.append(child);
}

void ViewController::removeFromParent()
{
    if (m_parent == nullptr)
        return;
    m_parent->m_children.removeOne(this);
    m_parent = nullptr;
    didMoveToParent(nullptr);
}

void ViewController::sendAction(const QString &action, QObject *sender)
{
    // A trailing colon is dropped, so "save:" and "save" name the same slot.
    const QString name = action.endsWith(QLatin1Char(':')) ? action.chopped(1) : action;
    const QMetaObject *meta = metaObject();
    // Starts after ViewController's own methods, so only slots declared by subclasses, like copy
    // on ActivityViewController, are found.
    for (int index = ViewController::staticMetaObject.methodCount(); index < meta->methodCount();
         ++index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() != QMetaMethod::Slot || QString::fromUtf8(method.name()) != name)
            continue;
        // A failed invoke moves on to the next method of that name, in index order.
        if (method.parameterCount() == 0 && method.invoke(this))
            return;
        if (method.parameterCount() == 1 && method.invoke(this, Q_ARG(QObject *, sender)))
            return;
    }
    Console::print(describe(this) + QStringLiteral(" has no action ") + action);
}
