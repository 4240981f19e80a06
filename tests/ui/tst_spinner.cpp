/*
 * Tests SViewController's spinner over a QML page loaded by ScreenFixture. Each case wraps the
 * fixture in a SpinnerPage, calls showSpinner or hideSpinner, then checks attachment, pixels,
 * indicator properties or where taps land. SpinnerPage moves the fixture's root into the
 * controller's white scene and moves it back on destruction, so it must be destroyed before the
 * fixture, which its declaration after the fixture ensures. As these cases use them, showSpinner's
 * three flags choose a matching background, hiding on tap and deferral to the main queue, and an
 * optional fourth argument sets the indicator colour.
 */
#include "ScreenFixture.h"
#include "SpinnerViewController.h"
#include "Theme.h"
#include "ViewControllerScene.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Links the statically built UI QML plugin so the page and scene types resolve.
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

using namespace Qt::StringLiterals;

namespace {

// The controller's view, white, holding the page; shown filling the window.
struct SpinnerPage {
    explicit SpinnerPage(ScreenFixture &fixture) : fixture(fixture)
    {
        // Gives the controller the QML engine of the fixture's root, the one that loaded the page.
        controller->setEngine(qmlEngine(fixture.root()));
        auto *scene = qobject_cast<ViewControllerScene *>(controller->view());
        scene->setBackgroundColor(Qt::white);
        scene->setParentItem(fixture.window().contentItem());
        // The scene is sized to the whole window, so the spinner's parent covers the page.
        scene->setSize(QSizeF(ScreenFixture::windowWidth, ScreenFixture::windowHeight));
        // With the root inside the scene, the spinner added to the scene lies over the page
        // content.
        fixture.root()->setParentItem(scene);
    }
    // The destructor body runs before the members are destroyed, so the root leaves the scene
    // before the controller and its view go.
    ~SpinnerPage() { fixture.root()->setParentItem(fixture.window().contentItem()); }

    // Attached means both links hold: the controller is the spinner's parent controller and the
    // spinner's view is a child item of the controller's view; hiding clears both.
    bool isAttached() const
    {
        return controller->spinner()->parentViewController() == controller.get() &&
               controller->spinner()->view()->parentItem() == controller->view();
    }

    ScreenFixture &fixture;
    std::unique_ptr<SViewController> controller = std::make_unique<SViewController>();
};

} // namespace

class SpinnerTest : public QObject {
    Q_OBJECT

private slots:
    void showsOnTheTurnAsked_data();
    void showsOnTheTurnAsked();
    void background_data();
    void background();
    void indicatorColour_data();
    void indicatorColour();
    void staysCentred();
    void hidesOnALaterTurn();
    void tapHidesAndLaterTapsReachTheView();
    void withoutTapToHideTheSpinnerTakesTaps();
    void turnsOnlyWhileShown();
};

// Runs the same show once deferred and once immediate.
void SpinnerTest::showsOnTheTurnAsked_data()
{
    QTest::addColumn<bool>("onMainQueue");
    QTest::newRow("on the main queue") << true;
    QTest::newRow("at once") << false;
}

void SpinnerTest::showsOnTheTurnAsked()
{
    QFETCH(bool, onMainQueue);
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    spinner.controller->showSpinner(false, false, onMainQueue);
    // Asked for on the main queue, it appears only after the asking method has returned.
    QCOMPARE(spinner.isAttached(), !onMainQueue);
    QTRY_VERIFY(spinner.isAttached());
    // The spinner must be the controller's only child controller.
    QCOMPARE(spinner.controller->children(),
             QList<ViewController *>{spinner.controller->spinner()});
}

void SpinnerTest::background_data()
{
    QTest::addColumn<bool>("matchBackground");
    QTest::addColumn<QColor>("seenOverContent");
    // With a clear background the red content stays visible at (50, 50); a matching background
    // covers it with white.
    QTest::newRow("clear: the content shows") << false << QColor(Qt::red);
    QTest::newRow("matching: the content is hidden") << true << QColor(Qt::white);
}

void SpinnerTest::background()
{
    QFETCH(bool, matchBackground);
    QFETCH(QColor, seenOverContent);
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    spinner.controller->showSpinner(matchBackground, false, true);
    QTRY_VERIFY(spinner.isAttached());
    // A short wait lets the scene render after attachment before the grab.
    QTest::qWait(50);
    const QImage shot = fixture.grab();
    const qreal ratio = shot.devicePixelRatio();
    // The logical point (50, 50) is scaled by the device pixel ratio, giving (100, 100) on a
    // ratio-2 screen.
    QCOMPARE(shot.pixelColor(QPoint(50 * ratio, 50 * ratio)), seenOverContent);
}

void SpinnerTest::indicatorColour_data()
{
    QTest::addColumn<std::optional<QColor>>("given");
    QTest::addColumn<QColor>("shown");
    // Without a colour the indicator takes Theme::secondaryLabel.
    QTest::newRow("none: secondary label") << std::optional<QColor>() << Theme::secondaryLabel;
    QTest::newRow("given") << std::optional<QColor>(QColor(Qt::blue)) << QColor(Qt::blue);
}

void SpinnerTest::indicatorColour()
{
    QFETCH(std::optional<QColor>, given);
    QFETCH(QColor, shown);
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    // Shown at once, so the indicator exists right after the call.
    spinner.controller->showSpinner(false, false, false, given);
    QQuickItem *indicator = spinner.controller->spinner()->indicator();
    QVERIFY(indicator != nullptr);
    QCOMPARE(indicator->property("color").value<QColor>(), shown);
    QCOMPARE(indicator->size(), QSizeF(20, 20));
    QVERIFY(indicator->property("running").toBool());
}

void SpinnerTest::staysCentred()
{
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    spinner.controller->showSpinner(false, false, false);
    QQuickItem *indicator = spinner.controller->spinner()->indicator();
    QQuickItem *view = spinner.controller->view();
    // Portrait, smaller and landscape sizes; after each resize the indicator's centre must equal
    // the view's centre in scene coordinates, for 390 by 844 the point (195, 422) mapped to the
    // scene.
    for (const QSizeF size : {QSizeF(390, 844), QSizeF(300, 500), QSizeF(844, 390)}) {
        view->setSize(size);
        QCOMPARE(ScreenFixture::centreOf(indicator),
                 view->mapToScene(QPointF(size.width() / 2, size.height() / 2)));
    }
}

void SpinnerTest::hidesOnALaterTurn()
{
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    spinner.controller->showSpinner(false, false, false);
    // Hiding right after an immediate show still leaves the spinner attached until a later
    // event-loop turn.
    spinner.controller->hideSpinner();
    QVERIFY(spinner.isAttached());
    QTRY_VERIFY(!spinner.isAttached());
    // Once detached, no controller link, child entry or parent item remains.
    QCOMPARE(spinner.controller->spinner()->parentViewController(), nullptr);
    QVERIFY(spinner.controller->children().isEmpty());
    QCOMPARE(spinner.controller->spinner()->view()->parentItem(), nullptr);
}

void SpinnerTest::tapHidesAndLaterTapsReachTheView()
{
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    // A matching, tap-to-hide, deferred spinner.
    spinner.controller->showSpinner(true, true, true);
    QTRY_VERIFY(spinner.isAttached());
    // The first tap hides the spinner without reaching the page's tap counter; only the second one
    // counts.
    fixture.tapAt(QPointF(300, 600));
    QTRY_VERIFY(!spinner.isAttached());
    QCOMPARE(fixture.root()->property("taps").toInt(), 0);
    fixture.tapAt(QPointF(300, 600));
    QCOMPARE(fixture.root()->property("taps").toInt(), 1);
}

void SpinnerTest::withoutTapToHideTheSpinnerTakesTaps()
{
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    // Without tap-to-hide the spinner stays attached and takes the tap, so the page's count stays
    // 0 until it is hidden.
    spinner.controller->showSpinner(false, false, false);
    fixture.tapAt(QPointF(300, 600));
    QCOMPARE(fixture.root()->property("taps").toInt(), 0);
    QVERIFY(spinner.isAttached());
    spinner.controller->hideSpinner();
    QTRY_VERIFY(!spinner.isAttached());
    fixture.tapAt(QPointF(300, 600));
    QCOMPARE(fixture.root()->property("taps").toInt(), 1);
}

// A hidden spinner's indicator, out of the window, stops turning; shown again, it turns again.
void SpinnerTest::turnsOnlyWhileShown()
{
    ScreenFixture fixture(u"Ui/SpinnerPage"_s);
    SpinnerPage spinner(fixture);
    spinner.controller->showSpinner(false, false, false);
    // The object named "turning" under the indicator carries the running state checked here.
    const auto *turning =
        spinner.controller->spinner()->indicator()->findChild<QObject *>(u"turning"_s);
    QVERIFY(turning != nullptr);
    QVERIFY(turning->property("running").toBool());

    spinner.controller->hideSpinner();
    QTRY_VERIFY(!spinner.isAttached());
    QVERIFY(!turning->property("running").toBool());

    // Shown again deferred, it must turn again once attached.
    spinner.controller->showSpinner(false, false, true);
    QTRY_VERIFY(spinner.isAttached());
    QVERIFY(turning->property("running").toBool());
}

QTEST_MAIN(SpinnerTest)
#include "tst_spinner.moc"
