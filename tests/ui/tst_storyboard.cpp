/*
 * Tests Storyboard, which builds view controllers from QML scenes by identifier and connects each
 * declared outlet to the scene item of that name. initTestCase registers the test's controller
 * classes, which take the app's page controllers' class names, before any storyboard is used. The
 * main storyboard is checked scene by scene, and a storyboard named "Test" over :/tests/scenes
 * checks the refusals it logs, lazy view loading and moves between parents. ConsoleCapture
 * collects the log lines that cases compare or print on failure.
 */
#include "Storyboard.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "ViewController.h"
#include "ViewControllerScene.h"

#include <QQmlEngine>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <map>
#include <memory>

// All three static QML plugins are linked so the main, screen and UI scenes load.
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

using namespace Qt::StringLiterals;

namespace {

// Stand-ins for the pages' controllers, with the outlets that their scenes must connect.
class OutletDouble : public ViewController {
    Q_OBJECT
public:
    // Each name gets a null entry in outlets, and declareOutlet receives that entry for the
    // storyboard to fill; std::map keeps entry addresses stable while more names are inserted.
    explicit OutletDouble(const QStringList &names)
    {
        for (const QString &name : names)
            declareOutlet(name, outlets[name]);
    }
    // Keyed by outlet name; an entry still null after instantiation means no matching item was
    // connected.
    std::map<QString, QPointer<QQuickItem>> outlets;
};

class PreferencesViewController : public OutletDouble {
    Q_OBJECT
public:
    PreferencesViewController() : OutletDouble({u"webV"_s, u"closeImg"_s, u"closeBtn"_s}) {}
};

class LanguageViewController : public OutletDouble {
    Q_OBJECT
public:
    LanguageViewController()
        : OutletDouble({u"languageTable"_s, u"closeBtn"_s, u"buttonBack"_s, u"closeImg"_s})
    {}
};

class ArticleViewController : public OutletDouble {
    Q_OBJECT
public:
    ArticleViewController() : OutletDouble({u"titleLbl"_s, u"webView"_s}) {}
};

// Wants a scene item that is a ViewControllerScene, which no item of the test scene is.
class WrongOutletType : public ViewController {
    Q_OBJECT
public:
    WrongOutletType() { declareOutlet(QStringLiteral("plainItem"), plainItem); }
    QPointer<ViewControllerScene> plainItem;
};

class NeedsAnOutlet : public ViewController {
    Q_OBJECT
public:
    // Declares an outlet named "missing", which the test scene has no item for.
    NeedsAnOutlet() { declareOutlet(QStringLiteral("missing"), missing); }
    QPointer<QQuickItem> missing;
};

// Counts its lifecycle calls and notes the moves between parents.
class Recording : public ViewController {
    Q_OBJECT
public:
    // Incremented by viewDidLoad, so it counts view loads.
    int didLoad = 0;
    QStringList moves;

    // Notes "will " plus the new parent's name, or "will none" for no parent.
    void willMoveToParent(ViewController *parent) override
    {
        moves.append(u"will "_s + (parent != nullptr ? parent->objectName() : u"none"_s));
    }
    void didMoveToParent(ViewController *parent) override
    {
        moves.append(u"did "_s + (parent != nullptr ? parent->objectName() : u"none"_s));
    }

protected:
    void viewDidLoad() override { ++didLoad; }
};

} // namespace

class StoryboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everySceneInstantiates_data();
    void everySceneInstantiates();
    void holdsTheScenesOfTheApp();
    void initialViewControllerHostsTheMainScreen();
    void refusedScene_data();
    void refusedScene();
    void viewLoadsOnFirstUse();
    void childControllers();

private:
    TemporaryDataHome m_dataHome;
    QQmlEngine m_engine;
};

void StoryboardTest::initTestCase()
{
    // A launch after onboarding: the main screen shows no web page, so no browser engine starts.
    UserDefaults::standard().setString(UserDefaultsKeys::onboardPrefs, u"%7B%7D"_s);
    // QML imports are resolved under the qrc root, where the scene modules live.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    // Each class must be registered before a scene naming it is instantiated; an unregistered name
    // gives the "unknown class" refusal.
    Storyboard::registerClass<PreferencesViewController>();
    Storyboard::registerClass<LanguageViewController>();
    Storyboard::registerClass<ArticleViewController>();
    Storyboard::registerClass<WrongOutletType>();
    Storyboard::registerClass<NeedsAnOutlet>();
    Storyboard::registerClass<Recording>();
}

// Each row names a scene identifier and its outlets in the order their constructor declares them.
void StoryboardTest::everySceneInstantiates_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QStringList>("outlets");
    QTest::newRow("web-page host")
        << u"PreferencesViewController"_s << QStringList{u"webV"_s, u"closeImg"_s, u"closeBtn"_s};
    QTest::newRow("language page")
        << u"LanguageViewController"_s
        << QStringList{u"languageTable"_s, u"closeBtn"_s, u"buttonBack"_s, u"closeImg"_s};
    QTest::newRow("article page") << u"ArticleViewController"_s
                                  << QStringList{u"titleLbl"_s, u"webView"_s};
}

void StoryboardTest::everySceneInstantiates()
{
    QFETCH(QString, identifier);
    QFETCH(QStringList, outlets);
    // Captures log lines so a refusal shows its reason in the failure message and a successful
    // build can be checked to log nothing.
    ConsoleCapture console;
    std::unique_ptr<ViewController> controller(
        Storyboard::main(&m_engine).instantiateViewController(identifier));
    QVERIFY2(controller != nullptr, qPrintable(console.lines().join(QLatin1Char('\n'))));
    // The built controller's class must be the one whose name is the identifier.
    QCOMPARE(QString::fromUtf8(controller->metaObject()->className()), identifier);
    QCOMPARE(controller->outletNames(), outlets);
    // Every row's class derives from OutletDouble, so the cast yields the map of connected items.
    auto *stored = qobject_cast<OutletDouble *>(controller.get());
    for (const QString &outlet : outlets) {
        QQuickItem *item = stored->outlets[outlet];
        QVERIFY2(item != nullptr, qPrintable(outlet));
        QCOMPARE(item->objectName(), outlet);
        // Each outlet item must lie inside the controller's view.
        QVERIFY(controller->view()->isAncestorOf(item));
    }
    QVERIFY(console.lines().isEmpty());
}

void StoryboardTest::holdsTheScenesOfTheApp()
{
    // The expected list is alphabetical, so identifiers() must return that order.
    QCOMPARE(Storyboard::main(&m_engine).identifiers(),
             (QStringList{u"ArticleViewController"_s, u"HostingController"_s,
                          u"LanguageViewController"_s, u"PreferencesViewController"_s}));
}

void StoryboardTest::initialViewControllerHostsTheMainScreen()
{
    std::unique_ptr<ViewController> controller(
        Storyboard::main(&m_engine).instantiateInitialViewController());
    QVERIFY(controller != nullptr);
    // The initial controller's view must contain an item named upscalePage.
    QVERIFY(controller->view()->findChild<QQuickItem *>(QStringLiteral("upscalePage")) != nullptr);
}

void StoryboardTest::refusedScene_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("line");
    // Each row gives an identifier the test storyboard refuses and the one log line expected; an
    // empty identifier or a relative path is reported as unknown rather than resolved.
    QTest::newRow("unknown identifier")
        << u"SettingsViewController"_s
        << uR"(Storyboard "Test" has no view controller with the identifier "SettingsViewController")"_s;
    QTest::newRow("empty identifier")
        << u""_s << uR"(Storyboard "Test" has no view controller with the identifier "")"_s;
    QTest::newRow("path as identifier")
        << u"../Main/HostingController"_s
        << uR"(Storyboard "Test" has no view controller with the identifier "../Main/HostingController")"_s;
    QTest::newRow("missing outlet")
        << u"MissingOutlet"_s
        << uR"(Storyboard "Test": the scene "MissingOutlet" has no item "missing" for the outlet of NeedsAnOutlet)"_s;
    QTest::newRow("outlet of another type")
        << u"WrongOutletType"_s
        << uR"(Storyboard "Test": the scene "WrongOutletType" has no item "plainItem" for the outlet of WrongOutletType)"_s;
    QTest::newRow("unknown class")
        << u"UnknownClass"_s
        << uR"(Storyboard "Test": unknown class "NoSuchViewController" in the scene "UnknownClass")"_s;
}

void StoryboardTest::refusedScene()
{
    QFETCH(QString, identifier);
    QFETCH(QString, line);
    ConsoleCapture console;
    // "Recording" is given for the initial controller, which viewLoadsOnFirstUse receives as a
    // Recording.
    const Storyboard storyboard(&m_engine, QStringLiteral("Test"), QStringLiteral(":/tests/scenes"),
                                QStringLiteral("Recording"));
    QCOMPARE(storyboard.instantiateViewController(identifier), nullptr);
    // A refusal returns nullptr and logs exactly one line.
    QCOMPARE(console.lines(), QStringList{line});
}

void StoryboardTest::viewLoadsOnFirstUse()
{
    const Storyboard storyboard(&m_engine, QStringLiteral("Test"), QStringLiteral(":/tests/scenes"),
                                QStringLiteral("Recording"));
    std::unique_ptr<ViewController> made(storyboard.instantiateInitialViewController());
    auto *controller = qobject_cast<Recording *>(made.get());
    QVERIFY(controller != nullptr);
    // Whoever made it sets it up before its view loads.
    QCOMPARE(controller->didLoad, 0);
    QVERIFY(controller->view() != nullptr);
    QCOMPARE(controller->didLoad, 1);
    // A second view() call reuses the loaded view, so viewDidLoad stays at one.
    controller->view();
    QCOMPARE(controller->didLoad, 1);
    // The loaded view is a ViewControllerScene pointing back to its controller.
    QCOMPARE(qobject_cast<ViewControllerScene *>(controller->view())->controller(), controller);
}

void StoryboardTest::childControllers()
{
    ViewController first;
    first.setObjectName(u"first"_s);
    ViewController second;
    second.setObjectName(u"second"_s);
    auto *child = new Recording;

    // Adding tells the child it will move; the parent tells it that it did.
    first.addChild(child);
    QCOMPARE(child->moves, QStringList{u"will first"_s});
    QCOMPARE(child->parentViewController(), &first);
    QCOMPARE(first.children(), QList<ViewController *>{child});
    // Adding the same child again leaves one entry.
    first.addChild(child);
    QCOMPARE(first.children(), QList<ViewController *>{child});

    // Moving to another parent leaves the first one.
    second.addChild(child);
    // Leaving the first parent records "did none" before "will second", and addChild itself
    // records no "did".
    QCOMPARE(child->moves, (QStringList{u"will first"_s, u"did none"_s, u"will second"_s}));
    QVERIFY(first.children().isEmpty());
    QCOMPARE(second.children(), QList<ViewController *>{child});

    child->removeFromParent();
    QCOMPARE(child->parentViewController(), nullptr);
    QVERIFY(second.children().isEmpty());
    // removeFromParent ends the trace with "did none".
    QCOMPARE(child->moves.constLast(), u"did none"_s);
}

QTEST_MAIN(StoryboardTest)
#include "tst_storyboard.moc"
