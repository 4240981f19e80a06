#include "AppData.h"
#include "AppDataSingleton.h"
#include "AppDriver.h"
#include "BrisvaleApp.h"
#include "Console.h"
#include "HostedPageDriver.h"
#include "LanguageSwitcher.h"
#include "LanguageViewController.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "ViewControllerHost.h"
#include "WebHostServer.h"

#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Texts of the main screen in each language, as the string tables have them.
struct MainScreenTexts {
    QString language;
    QString uploadButton;
    bool mirrored;
};
const MainScreenTexts english{u"en"_s, u"Upload an image to upscale"_s, false};
const MainScreenTexts hebrew{u"he"_s, u"העלו תמונה להגדלה"_s, true};

QQuickItem *itemWithText(QQuickItem *under, const QString &name, const QString &text)
{
    if (under->objectName() == name && under->property("text").toString() == text &&
        under->isVisible())
        return under;
    for (QQuickItem *child : under->childItems())
        if (QQuickItem *found = itemWithText(child, name, text))
            return found;
    return nullptr;
}

// What a person sees on the main screen says the language: the upload button's label, and the
// first tab on the left, or on the right in a right-to-left language.
bool mainScreenIn(AppDriver &driver, QQuickWindow &window, const MainScreenTexts &texts)
{
    if (!driver.tap(u"tabButton0"_s))
        return false;
    QQuickItem *label = driver.waitForItem(u"upscaleButtonLabel"_s);
    if (label == nullptr ||
        !driver.waitUntil([&] { return label->property("text").toString() == texts.uploadButton; },
                          u"the upload button to read "_s + texts.uploadButton))
        return false;
    QQuickItem *firstTab = driver.waitForItem(u"tabButton0"_s);
    if (firstTab == nullptr)
        return false;
    const qreal centre = firstTab->mapToScene(QPointF(firstTab->width() / 2, 0)).x();
    if ((centre > window.width() / 2) != texts.mirrored) {
        AppDriver::fail(u"the first tab stands at %1 in %2"_s.arg(centre).arg(texts.language));
        return false;
    }
    if (LanguageSwitcher::shared().currentLanguage() != texts.language) {
        AppDriver::fail(u"the switcher is in "_s + LanguageSwitcher::shared().currentLanguage());
        return false;
    }
    return true;
}

// Opens the language page in the settings tab's sheet by the app state's flag, taps the row
// named `name` and confirms. The window's root is then a new one, the page gone with the old view
// tree and not shown again over the new one, and the app's state the same object.
bool chooseLanguage(AppDriver &driver, QQuickWindow &window, const QString &name)
{
    RootViewHost *host = RootViewHost::keyWindowRoot();
    QPointer<ViewController> oldRoot = host->rootViewController();
    AppData *appData = AppDataSingleton::existingInstance();
    if (!driver.tap(u"tabButton2"_s))
        return false;
    appData->setShowLanguageLegacy(true);

    // A row tapped before the answer came would be replaced by the stored choice, the spinner
    // takes every tap while it is up (its view loads when it first shows), and a finger aims at
    // the sheet once it has slid up to its place, 56 below the window's top.
    LanguageViewController *page = nullptr;
    QQuickItem *row = nullptr;
    if (!driver.waitUntil(
            [&] {
                const auto *sheetHost =
                    qobject_cast<ViewControllerHost *>(driver.findObject(u"languageHost"_s));
                page = sheetHost != nullptr
                           ? qobject_cast<LanguageViewController *>(sheetHost->viewController())
                           : nullptr;
                return page != nullptr && page->spinner()->isViewLoaded() &&
                       page->spinner()->view()->parentItem() == nullptr &&
                       !page->page().spinnerShown() &&
                       qAbs(page->view()->mapToScene(QPointF(0, 0)).y() - 56) < 0.5 &&
                       (row = itemWithText(window.contentItem(), u"langTitle"_s, name));
            },
            u"the list with the row "_s + name))
        return false;
    QPointer<LanguageViewController> shownPage = page;
    driver.tapAt(row, QPointF(row->width() / 2, row->height() / 2));
    if (!driver.tap(u"selectLangBtn"_s) ||
        !driver.waitUntil([&] { return oldRoot.isNull() && shownPage.isNull(); },
                          u"the old root and the page to go"_s))
        return false;
    if (host->rootViewController() == nullptr || AppDataSingleton::existingInstance() != appData) {
        AppDriver::fail(u"the root was not replaced alone"_s);
        return false;
    }
    if (appData->showLanguageLegacy() || driver.findObject(u"languageHost"_s) != nullptr) {
        AppDriver::fail(u"the language page came up again over the new root"_s);
        return false;
    }
    return true;
}

bool switchAndBack(AppDriver &driver, QQuickWindow &window)
{
    // The first launch's onboarding page is skipped first, with its own link.
    HostedPageDriver onboarding(driver, u"onboardingHost"_s);
    if (!onboarding.isLoaded() || !onboarding.click(u"#skipLink"_s) ||
        !driver.waitUntil([&] { return driver.findObject(u"onboardingHost"_s) == nullptr; },
                          u"the onboarding cover to close"_s))
        return false;
    return mainScreenIn(driver, window, english) && chooseLanguage(driver, window, u"עברית"_s) &&
           mainScreenIn(driver, window, hebrew) && chooseLanguage(driver, window, u"English"_s) &&
           mainScreenIn(driver, window, english) &&
           // The next launch must come up in Hebrew.
           chooseLanguage(driver, window, u"עברית"_s) && mainScreenIn(driver, window, hebrew);
}

int runPhase(const QString &phase, const QString &languageListHost, BrisvaleApp &app)
{
    Storyboard::registerClass(u"LanguageViewController"_s, [languageListHost] {
        return new LanguageViewController(languageListHost);
    });
    if (!app.start() || app.engine().rootObjects().isEmpty()) {
        AppDriver::fail(u"the window could not be made"_s);
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().first());
    if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
        AppDriver::fail(u"no window on screen"_s);
        return 1;
    }
    AppDriver driver(*window);
    bool ok = false;
    if (phase == u"switch"_s)
        ok = switchAndBack(driver, *window);
    else if (phase == u"relaunch"_s)
        ok = mainScreenIn(driver, *window, hebrew);
    else
        AppDriver::fail(u"no phase "_s + phase);
    Console::print(u"e2e: phase "_s + phase + (ok ? u" done"_s : u" failed"_s));
    return ok ? 0 : 1;
}

} // namespace

// The UI language switch in the app's own processes: the main screen in Hebrew and mirrored,
// back in English, and Hebrew again after a relaunch.
class TestLanguageSwitch : public QObject {
    Q_OBJECT

    QString m_program;

    int launch(const QString &phase, const QTemporaryDir &home, const QString &languageListHost)
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(m_program, {u"--phase"_s, phase, languageListHost});
        // The list host runs in this process, so its event loop must turn while the app works.
        if (!QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 120000)) {
            app.kill();
            app.waitForFinished();
        }
        const QString output = QString::fromUtf8(app.readAllStandardOutput());
        const int exitCode = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
        if (exitCode != 0)
            qWarning().noquote() << output;
        return exitCode;
    }

private slots:
    void initTestCase() { m_program = QCoreApplication::applicationFilePath(); }

    void switchesAndKeepsTheLanguageAcrossARelaunch()
    {
        QTemporaryDir home;
        WebHostServer server(WebHostServer::builtCertificate(), WebHostServer::builtKey());
        QVERIFY(server.listen() != 0);
        QCOMPARE(launch(u"switch"_s, home, server.host()), 0);
        QCOMPARE(server.languageListRequests().size(), 3);
        QCOMPARE(launch(u"relaunch"_s, home, server.host()), 0);
    }
};

int main(int argc, char *argv[])
{
    // Started with --phase NAME HOST, this program is the app for one launch.
    for (int i = 1; i + 2 < argc; ++i) {
        if (qstrcmp(argv[i], "--phase") == 0) {
            const QString phase = QString::fromLocal8Bit(argv[i + 1]);
            const QString host = QString::fromLocal8Bit(argv[i + 2]);
            BrisvaleApp app(argc, argv);
            return runPhase(phase, host, app);
        }
    }
    QCoreApplication app(argc, argv);
    TestLanguageSwitch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languageswitch.moc"
