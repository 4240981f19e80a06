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

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Texts of the main screen in each language, as the string tables have them.
struct MainScreenTexts {
    QString language;
    QString uploadButton;
    // The same button's label while a photo is picked.
    QString upscaleButton;
    bool mirrored;
};
const MainScreenTexts english{u"en"_s, u"Upload an image to upscale"_s, u"Upscale an image"_s,
                              false};
const MainScreenTexts hebrew{u"he"_s, u"העלו תמונה להגדלה"_s, u"הגדלת תמונה"_s, true};

// Items that stand at a leading or trailing edge: on the upscale tab with a photo picked, and in
// its scale picker with HD on. Each is recorded in every language, by a line
// "e2e place STAGE NAME LEFT WIDTH WINDOWWIDTH" in window coordinates.
struct CheckedPlace {
    const char *row;
    QString objectName;
    bool inScalePicker;
};
const QList<CheckedPlace> checkedPlaces{
    {"upscale tab header's small line", u"headerLine"_s, false},
    {"upscale tab header's title", u"headerTitle"_s, false},
    {"picked photo's clear button", u"clearControl"_s, false},
    {"parameters card", u"parametersButton"_s, false},
    {"parameters card's first line", u"advancedLine"_s, false},
    {"parameters card's symbol", u"hexagon"_s, false},
    {"scale picker's close button", u"dismissButton"_s, true},
    {"scale picker's HD title", u"hdTitle"_s, true},
    {"scale picker's HD switch", u"hdSwitch"_s, true},
    {"scale picker's scale title", u"scaleTitle"_s, true},
    {"scale picker's first segment", u"segment0"_s, true},
};
const QString placeLine = u"e2e place "_s;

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
    const QString expected = AppDataSingleton::existingInstance()->hasSelectedImage()
                                 ? texts.upscaleButton
                                 : texts.uploadButton;
    if (label == nullptr ||
        !driver.waitUntil([&] { return label->property("text").toString() == expected; },
                          u"the upload button to read "_s + expected))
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

bool printPlaces(AppDriver &driver, QQuickWindow &window, const QString &stage, bool inScalePicker)
{
    for (const CheckedPlace &place : checkedPlaces) {
        if (place.inScalePicker != inScalePicker)
            continue;
        QQuickItem *item = driver.waitForItem(place.objectName);
        if (item == nullptr)
            return false;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        Console::print(placeLine + u"%1 %2 %3 %4 %5"_s.arg(stage, place.objectName)
                                       .arg(rect.left())
                                       .arg(rect.width())
                                       .arg(window.width()));
    }
    return true;
}

// Prints where the checked items stand on the upscale tab, then opens the scale picker, turns HD
// on there (nothing is applied), prints its items and closes it.
bool recordPlaces(AppDriver &driver, QQuickWindow &window, const QString &stage)
{
    if (!driver.tap(u"tabButton0"_s) || !printPlaces(driver, window, stage, false) ||
        !driver.tap(u"parametersButton"_s))
        return false;
    QQuickItem *switchItem = driver.waitForItem(u"hdSwitch"_s);
    // A finger aims at the sheet once it has slid up to its place, 56 below the window's top.
    QQuickItem *panel = driver.waitForItem(u"sheetPanel"_s);
    if (switchItem == nullptr || panel == nullptr ||
        !driver.waitUntil([&] { return qAbs(panel->mapToScene(QPointF(0, 0)).y() - 56) < 0.5; },
                          u"the scale picker in its place"_s) ||
        !driver.tap(u"hdSwitch"_s) || driver.waitForItem(u"segment0"_s) == nullptr ||
        !printPlaces(driver, window, stage, true) || !driver.tap(u"dismissButton"_s))
        return false;
    return driver.waitUntil([&] { return driver.findObject(u"hdCard"_s) == nullptr; },
                            u"the scale picker to close"_s);
}

bool switchAndBack(AppDriver &driver, QQuickWindow &window)
{
    // The first launch's onboarding page is skipped first, with its own link.
    HostedPageDriver onboarding(driver, u"onboardingHost"_s);
    if (!onboarding.isLoaded() || !onboarding.click(u"#skipLink"_s) ||
        !driver.waitUntil([&] { return driver.findObject(u"onboardingHost"_s) == nullptr; },
                          u"the onboarding cover to close"_s))
        return false;
    // A picked photo, kept by the app's state across the switches, shows its clear button.
    AppData *appData = AppDataSingleton::existingInstance();
    if (!driver.tap(u"selectButton"_s) ||
        !driver.waitUntil([&] { return appData->hasSelectedImage(); }, u"the picked photo"_s))
        return false;
    return mainScreenIn(driver, window, english) && recordPlaces(driver, window, u"en"_s) &&
           chooseLanguage(driver, window, u"עברית"_s) && mainScreenIn(driver, window, hebrew) &&
           recordPlaces(driver, window, u"he"_s) && chooseLanguage(driver, window, u"English"_s) &&
           mainScreenIn(driver, window, english) && recordPlaces(driver, window, u"en-again"_s) &&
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
// back in English, and Hebrew again after a relaunch. The first launch switches and records
// where the checked items stand in each language; the tests read its record.
class TestLanguageSwitch : public QObject {
    Q_OBJECT

    struct Place {
        qreal left = 0;
        qreal width = 0;
        qreal windowWidth = 0;
    };

    QString m_program;
    QTemporaryDir m_home;
    std::unique_ptr<WebHostServer> m_server;
    int m_switchExitCode = -1;
    // By stage ("en", "he", "en-again"), then by object name.
    QHash<QString, QHash<QString, Place>> m_places;

    int launch(const QString &phase, QString *output = nullptr)
    {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_home.path());
        environment.insert(u"XDG_DATA_HOME"_s, m_home.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u"config"_s));
        environment.insert(u"BRISVALE_PICK_FILE"_s, m_home.filePath(u"photo.jpg"_s));
        environment.insert(u"BRISVALE_PHOTO_ACCESS"_s, u"authorized"_s);
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(m_program, {u"--phase"_s, phase, m_server->host()});
        // The list host runs in this process, so its event loop must turn while the app works.
        if (!QTest::qWaitFor([&] { return app.state() == QProcess::NotRunning; }, 120000)) {
            app.kill();
            app.waitForFinished();
        }
        const QString printed = QString::fromUtf8(app.readAllStandardOutput());
        const int exitCode = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
        if (exitCode != 0)
            qWarning().noquote() << printed;
        if (output != nullptr)
            *output = printed;
        return exitCode;
    }

    void readPlaces(const QString &output)
    {
        for (const QString &line : output.split(u'\n')) {
            if (!line.startsWith(placeLine))
                continue;
            const QStringList fields = line.mid(placeLine.size()).split(u' ');
            if (fields.size() == 5)
                m_places[fields[0]][fields[1]] =
                    Place{fields[2].toDouble(), fields[3].toDouble(), fields[4].toDouble()};
        }
    }

private slots:
    void initTestCase()
    {
        m_program = QCoreApplication::applicationFilePath();
        QVERIFY(m_home.isValid());
        QVERIFY(makeTestImage(1600, 1200).save(m_home.filePath(u"photo.jpg"_s), "JPEG", 95));
        m_server = std::make_unique<WebHostServer>(WebHostServer::builtCertificate(),
                                                   WebHostServer::builtKey());
        QVERIFY(m_server->listen() != 0);
        QString output;
        m_switchExitCode = launch(u"switch"_s, &output);
        readPlaces(output);
    }

    void switchesAndKeepsTheLanguageAcrossARelaunch()
    {
        QCOMPARE(m_switchExitCode, 0);
        QCOMPARE(m_server->languageListRequests().size(), 3);
        QCOMPARE(launch(u"relaunch"_s), 0);
    }

    // In Hebrew an item keeps its distance from its edge, counted from the other side of the
    // window; back in English it stands where it stood.
    void edgeItemsMirrorInHebrewAndComeBack_data()
    {
        QTest::addColumn<QString>("objectName");
        for (const CheckedPlace &place : checkedPlaces)
            QTest::newRow(place.row) << place.objectName;
    }

    void edgeItemsMirrorInHebrewAndComeBack()
    {
        QFETCH(QString, objectName);
        for (const QString &stage : {u"en"_s, u"he"_s, u"en-again"_s})
            QVERIFY2(m_places.value(stage).contains(objectName),
                     qPrintable(u"no place recorded in "_s + stage));
        const Place english = m_places[u"en"_s][objectName];
        const Place hebrew = m_places[u"he"_s][objectName];
        const Place again = m_places[u"en-again"_s][objectName];
        const qreal leadingInHebrew = hebrew.windowWidth - (hebrew.left + hebrew.width);
        QVERIFY2(qAbs(leadingInHebrew - english.left) < 0.5,
                 qPrintable(u"%1 from the right in Hebrew, %2 from the left in English"_s
                                .arg(leadingInHebrew)
                                .arg(english.left)));
        QCOMPARE(again.left, english.left);
        QCOMPARE(again.width, english.width);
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
