/*
 * Tests view controllers that live inside QML scenes. Each test loads a scene through
 * ScreenFixture and finds the ArticleViewController that the scene's host item made. It then
 * checks layout callbacks, actions sent from scene items, modal presentation and dismissal in
 * three styles, the one-at-a-time rule, alerts, and replacing the root controller. initTestCase
 * registers ArticleViewController with the Storyboard and stores one preference before any scene
 * loads, so every test starts from that state. Presentation, dismissal and deletion finish on
 * later event-loop turns, so the tests wait with settle or poll with the QTRY macros.
 */
#include "AlertController.h"
#include "ScreenFixture.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "ViewController.h"
#include "ViewControllerHost.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Links the statically built QML modules into the test binary, so the scenes loaded below can
// import them.
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

using namespace Qt::StringLiterals;

namespace {

// Stands in for the article page: counts what happens to it and closes itself on `close:`.
class ArticleViewController : public ViewController {
    Q_OBJECT
public:
    // Each construction raises the shared counter, so a test can compare the count before and
    // after a scene is shown and tell a new controller from a reused one.
    ArticleViewController()
    {
        ++made;
        declareOutlet(QStringLiteral("titleLbl"), titleLbl);
        declareOutlet(QStringLiteral("webView"), webView);
    }
    // Shared by every instance and never reset, so tests compare it with a value read at their own
    // start rather than with a fixed number.
    static inline int made = 0;
    // Raised by the viewWillLayoutSubviews override below; layoutPasses reads it before and after
    // each change it makes.
    int layoutPasses = 0;
    // Guarded so that it reads null if the sender is destroyed; sceneSendsActions compares it with
    // the close button it tapped.
    QPointer<QObject> closedBy;
    QPointer<QQuickItem> titleLbl, webView;

public slots:
    // Reached by name when the scene sends the `close:` action; it records the sender before
    // dismissing, so the test can still read it afterwards.
    void close(QObject *sender)
    {
        closedBy = sender;
        dismiss();
    }

protected:
    void viewWillLayoutSubviews() override { ++layoutPasses; }
};

// Finds the item named "article", casts it to ViewControllerRepresentable and downcasts its
// controller; returns null if the item is missing, is not a representable, or holds a controller
// of another class.
ArticleViewController *articleIn(const ScreenFixture &fixture)
{
    auto *host = qobject_cast<ViewControllerRepresentable *>(fixture.find(u"article"_s));
    return host != nullptr ? qobject_cast<ArticleViewController *>(host->viewController())
                           : nullptr;
}

// A fixed half-second wait, used where a test cannot poll a condition, such as after showing a
// sheet or presenting, before it reads counts or geometry.
void settle()
{
    QTest::qWait(500);
}

} // namespace

class ViewControllersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must run before any fixture loads, so that scenes can create this class by name.
        Storyboard::registerClass<ArticleViewController>();
        // A launch after onboarding: the main screen shows no web page, so no browser engine
        // starts.
        UserDefaults::standard().setString(UserDefaultsKeys::onboardPrefs,
                                           QStringLiteral("%7B%7D"));
    }
    void layoutPasses();
    void sceneSendsActions();
    void closeClearsTheFlagOfTheSheet();
    void presentAndDismiss_data();
    void presentAndDismiss();
    void draggingTheSheetAwayDismisses();
    void presentsOneAtATime();
    void alertRunsTheTappedAction();
    void rootCanBeReplaced();

private:
    // Lives as long as the test object, so it is in place before initTestCase writes the
    // preference and for every test after it.
    TemporaryDataHome m_dataHome;
};

void ViewControllersTest::layoutPasses()
{
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);
    QVERIFY(article != nullptr);
    // Polled because the first layout pass arrives after the scene is shown, on a later turn.
    QTRY_VERIFY(article->layoutPasses >= 1);

    int before = article->layoutPasses;
    fixture.root()->setHeight(600);
    QTRY_VERIFY(article->layoutPasses > before);
    // Lets any passes caused by the resize finish, so the palette check below counts only passes
    // caused by the palette.
    QTest::qWait(100);

    // The desktop turning dark (or light) reaches the page as a layout pass.
    before = article->layoutPasses;
    // Kept so that the original palette can be put back at the end; otherwise the dark palette
    // would stay for the tests that run later.
    const QPalette light = QGuiApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QGuiApplication::setPalette(dark);
    QTRY_VERIFY(article->layoutPasses > before);
    QGuiApplication::setPalette(light);
}

void ViewControllersTest::sceneSendsActions()
{
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);
    QVERIFY(article != nullptr);
    QQuickItem *closeButton = fixture.find(u"closeBtn"_s);
    // The scene sends `close:` with the tapped button as sender, which the controller records in
    // closedBy.
    fixture.tap(closeButton);
    QCOMPARE(article->closedBy, closeButton);

    // Captures console output from here on; an action the controller lacks produces exactly one
    // log line and nothing else.
    ConsoleCapture console;
    article->sendAction(QStringLiteral("selectLang:"));
    QCOMPARE(console.lines(), QStringList{u"ArticleViewController has no action selectLang:"_s});
}

void ViewControllersTest::closeClearsTheFlagOfTheSheet()
{
    ScreenFixture fixture(u"Ui/ArticleSheetPage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    // Read first because earlier tests have already raised the shared counter.
    const int madeBefore = ArticleViewController::made;
    fixture.root()->setProperty("shown", true);
    settle();
    QCOMPARE(ArticleViewController::made, madeBefore + 1);
    QPointer<ArticleViewController> first = articleIn(fixture);
    QVERIFY(first != nullptr);

    fixture.tap(fixture.find(u"closeBtn"_s));
    // Dismissing through the controller turns the scene's flag back off at once.
    QCOMPARE(fixture.root()->property("shown").toBool(), false);
    // The controller itself is deleted later, so the test polls the guarded pointer.
    QTRY_VERIFY(first.isNull());

    // Every showing makes a controller of its own.
    fixture.root()->setProperty("shown", true);
    settle();
    QCOMPARE(ArticleViewController::made, madeBefore + 2);
}

void ViewControllersTest::presentAndDismiss_data()
{
    // Each row gives a style and the expected top edge of the presented view: a sheet starts 56
    // below the window's top, and both full-screen styles start at 0.
    QTest::addColumn<ViewController::PresentationStyle>("style");
    QTest::addColumn<qreal>("top");
    QTest::newRow("sheet") << ViewController::PresentationStyle::Sheet << 56.0;
    QTest::newRow("full screen") << ViewController::PresentationStyle::FullScreen << 0.0;
    QTest::newRow("over full screen") << ViewController::PresentationStyle::OverFullScreen << 0.0;
}

void ViewControllersTest::presentAndDismiss()
{
    QFETCH(ViewController::PresentationStyle, style);
    QFETCH(qreal, top);
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);

    // Guarded so the test can see the controller deleted after dismissal; after present is called,
    // the test never deletes it itself.
    QPointer<ViewController> presented = new ViewController;
    presented->setModalPresentationStyle(style);
    article->present(presented);
    // Both links are set as soon as present returns, before any animation has run.
    QCOMPARE(article->presentedViewController(), presented.data());
    QCOMPARE(presented->presentingViewController(), article);
    settle();
    QQuickItem *view = presented->view();
    QVERIFY(view->isVisible());
    QCOMPARE(view->window(), &fixture.window());
    // With the sheet row the view starts at (0, 56) and is windowHeight - 56 tall; the full-screen
    // rows fill the whole window.
    QCOMPARE(view->mapToScene(QPointF(0, 0)), QPointF(0, top));
    QCOMPARE(view->size(), QSizeF(ScreenFixture::windowWidth, ScreenFixture::windowHeight - top));

    // Dismissed from inside, it goes once its presentation has closed.
    presented->dismiss();
    // Polled because deletion waits until the closing presentation has finished.
    QTRY_VERIFY(presented.isNull());
    QCOMPARE(article->presentedViewController(), nullptr);
}

void ViewControllersTest::draggingTheSheetAwayDismisses()
{
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);
    QPointer<ViewController> presented = new ViewController;
    // No style is set here, so the controller is presented in its default style.
    article->present(presented);
    settle();
    // Pulls the presented view downward from inside the window; the dismissal this causes deletes
    // the controller on a later turn.
    fixture.drag(QPointF(195, 300), QPointF(0, 400));
    QTRY_VERIFY(presented.isNull());
    QCOMPARE(article->presentedViewController(), nullptr);
}

void ViewControllersTest::presentsOneAtATime()
{
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);
    // Left presented for the rest of the test, so the second present call below finds a
    // presentation already open.
    auto *first = new ViewController;
    article->present(first);
    ConsoleCapture console;
    // Refused: the first controller stays presented and one line is logged.
    article->present(new ViewController);
    QCOMPARE(article->presentedViewController(), first);
    QCOMPARE(console.lines(),
             QStringList{u"Attempt to present ViewController on ArticleViewController, which is "_s
                         u"already presenting"_s});
}

void ViewControllersTest::alertRunsTheTappedAction()
{
    ScreenFixture fixture(u"Ui/ArticlePage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    ArticleViewController *article = articleIn(fixture);
    // Collects the titles of the handlers that run; the Retry handler appends to it by reference.
    QStringList ran;
    QPointer<AlertController> alert =
        new AlertController(QStringLiteral("Brisvale"), QStringLiteral("Unable to load."));
    // The Cancel action has an empty handler, so tapping it would add nothing to the list.
    alert->addAction({QStringLiteral("Cancel"), AlertController::ActionStyle::Cancel, {}});
    alert->addAction({QStringLiteral("Retry"), AlertController::ActionStyle::Default,
                      [&ran] { ran.append(QStringLiteral("Retry")); }});
    article->present(alert);
    settle();
    // The test expects the second action added, Retry, under the name alertButton1.
    QQuickItem *retry = fixture.find(u"alertButton1"_s);
    QVERIFY(retry != nullptr && retry->isVisible());
    fixture.tap(retry);
    // The handler has already run when tap returns, while the alert is removed later.
    QCOMPARE(ran, QStringList{u"Retry"_s});
    QTRY_VERIFY(alert.isNull());

    // Once closed, the controller presents again.
    auto *next = new ViewController;
    // Unlike in presentsOneAtATime, presenting succeeds here because the alert has gone.
    article->present(next);
    QCOMPARE(article->presentedViewController(), next);
}

void ViewControllersTest::rootCanBeReplaced()
{
    ScreenFixture fixture(u"Ui/RootHostPage"_s);
    QVERIFY2(fixture.isReady(), qPrintable(fixture.errors()));
    auto *root = qobject_cast<RootViewHost *>(fixture.find(u"root"_s));
    // The scene's root host is expected to register itself as the key window's root.
    QCOMPARE(RootViewHost::keyWindowRoot(), root);
    QPointer<ViewController> initial = root->rootViewController();
    QVERIFY(initial != nullptr);
    // The page item from the initial controller's view is present in the scene.
    QVERIFY(fixture.find(u"upscalePage"_s) != nullptr);

    // Builds a new initial controller from the main storyboard, using the engine of the root
    // host's QML context.
    ViewController *fresh = Storyboard::main(qmlEngine(root)).instantiateInitialViewController();
    root->setRootViewController(fresh);
    // Replacing the root deletes the previous root controller on a later turn.
    QTRY_VERIFY(initial.isNull());
    QCOMPARE(root->rootViewController(), fresh);
    // The new controller's view is reparented into the host and sized to it.
    QCOMPARE(fresh->view()->parentItem(), root);
    QCOMPARE(fresh->view()->size(), root->size());
}

// Creates the application and runs the private slots in the order they are declared; the moc
// include is needed for the Q_OBJECT classes defined in this file.
QTEST_MAIN(ViewControllersTest)
#include "tst_viewcontrollers.moc"
