/*
 * The spinner controller's view is a clear scene with a catcher that eats taps, under a centred
 * indicator. SViewController owns one spinner from its construction, attaches it as a child that
 * fills its own view, and detaches it on a later turn of the main queue. With tapToHide, a second
 * catcher above the spinner calls hideSpinner.
 */
#include "SpinnerViewController.h"

#include "Queues.h"
#include "Theme.h"
#include "ViewControllerScene.h"

namespace {

// A clear item over a whole view that takes every tap, as a view on the phone does.
class TapCatcher : public QQuickItem {
public:
    TapCatcher(QQuickItem *parent, std::function<void()> tapped)
        : QQuickItem(parent), m_tapped(std::move(tapped))
    {
        // Without an accepted button Qt delivers no presses here, and taps would reach the items
        // below.
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptTouchEvents(true);
    }

protected:
    // Accepting the press makes this item receive the matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release dragged outside the item is no tap.
        if (contains(event->position()))
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

} // namespace

void SpinnerViewController::setColor(std::optional<QColor> color)
{
    m_color = color;
    // Before the view loads there is no indicator; loadView reads the colour itself.
    if (m_indicator != nullptr)
        m_indicator->setProperty("color", indicatorColor());
}

QColor SpinnerViewController::indicatorColor() const
{
    return m_color.value_or(Theme::secondaryLabel);
}

void SpinnerViewController::loadView()
{
    auto *scene = new ViewControllerScene;
    scene->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0));
    setView(scene);
    fill(scene, new TapCatcher(nullptr, [] {}));
    // Without an engine no indicator is made, and the view only blocks taps.
    if (engine() == nullptr)
        return;
    m_indicator =
        makeItemIn(scene, QStringLiteral("qrc:/Brisvale/Ui/controls/ActivityIndicator.qml"),
                   {{QStringLiteral("color"), indicatorColor()}});
    if (m_indicator == nullptr)
        return;
    m_indicator->setObjectName(QStringLiteral("spinnerIndicator"));
    // Centred however the view's size changes.
    const auto centre = [indicator = m_indicator.data(), scene] {
        indicator->setPosition(QPointF((scene->width() - indicator->width()) / 2,
                                       (scene->height() - indicator->height()) / 2));
    };
    connect(scene, &QQuickItem::widthChanged, m_indicator, centre);
    connect(scene, &QQuickItem::heightChanged, m_indicator, centre);
    centre();
}

SViewController::SViewController(QObject *parent)
    : ViewController(parent), m_spinner(new SpinnerViewController(this))
{}

void SViewController::showSpinner(bool matchBackground, bool tapToHide, bool onMainQueue,
                                  std::optional<QColor> color)
{
    if (!onMainQueue) {
        attachSpinner(matchBackground, tapToHide, color);
        return;
    }
    MainQueue::async([this, matchBackground, tapToHide,
                      color] { attachSpinner(matchBackground, tapToHide, color); },
                     this);
}

void SViewController::attachSpinner(bool matchBackground, bool tapToHide,
                                    std::optional<QColor> color)
{
    // Set first, so the view that view() loads below makes its indicator in this colour.
    m_spinner->setColor(color);
    addChild(m_spinner);
    QQuickItem *host = view();
    auto *spinnerView = qobject_cast<ViewControllerScene *>(m_spinner->view());
    const auto *hostScene = qobject_cast<ViewControllerScene *>(host);
    spinnerView->setBackgroundColor(matchBackground && hostScene != nullptr
                                        ? hostScene->backgroundColor()
                                        : QColor(Qt::transparent));
    fill(host, spinnerView);
    // With aboveSpinner 3, the spinner's view sits at z 1 and the catcher at z 2.
    spinnerView->setZ(aboveSpinner - 2);
    m_spinner->didMoveToParent(this);
    // A catcher left from an earlier show is not doubled.
    if (tapToHide && m_tapCatcher == nullptr) {
        m_tapCatcher = new TapCatcher(nullptr, [this] { hideSpinner(); });
        m_tapCatcher->setObjectName(QStringLiteral("spinnerTapCatcher"));
        fill(host, m_tapCatcher);
        m_tapCatcher->setZ(aboveSpinner - 1);
    }
}

void SViewController::hideSpinner()
{
    MainQueue::async(
        [this] {
            m_spinner->willMoveToParent(nullptr);
            // Checked so that hiding a spinner whose view never loaded does not load it.
            if (m_spinner->isViewLoaded())
                m_spinner->view()->setParentItem(nullptr);
            m_spinner->removeFromParent();
            // Left in place, the clear button would swallow every later tap on the view.
            delete m_tapCatcher;
        },
        this);
}
