#include "WholeRoadPhases.h"

#include "AppData.h"
#include "AppDataSingleton.h"
#include "AppDriver.h"
#include "BrisvaleApp.h"
#include "ComparisonSlider.h"
#include "Console.h"
#include "HostedPageDriver.h"
#include "PreferencesViewController.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

bool pickAndStartUpscale(AppDriver &driver, AppData &appData)
{
    if (!driver.tap(QStringLiteral("selectButton")) ||
        !driver.waitUntil([&] { return appData.hasSelectedImage(); },
                          QStringLiteral("the picked photo")))
        return false;
    return driver.tap(QStringLiteral("upscaleButton"));
}

bool onboardingClosed(AppDriver &driver, AppData &appData)
{
    return driver.waitUntil(
        [&] {
            return !appData.showOnboardingLegacy() &&
                   driver.findObject(QStringLiteral("onboardingHost")) == nullptr;
        },
        QStringLiteral("the onboarding cover to close"));
}

// Clicks the page's controls in turn; false at the first that cannot be clicked.
bool clickInTurn(HostedPageDriver &page, const QStringList &controls)
{
    for (const QString &control : controls)
        if (!page.click(control))
            return false;
    return true;
}

// The onboarding page's first steps by its own controls: a subject and a purpose, which bring it
// to its account step.
const QStringList toAccountStep{
    QStringLiteral("#startBtn"), QStringLiteral("[data-answer=portraits]"),
    QStringLiteral("#subjectNext"), QStringLiteral("[data-answer=printing]"),
    QStringLiteral("#purposeNext")};

// The onboarding page walked by its own controls: to its account step, on without an account,
// and finish, which sends the answers to the app.
bool walkOnboarding(AppDriver &driver, AppData &appData)
{
    HostedPageDriver page(driver, QStringLiteral("onboardingHost"));
    return page.isLoaded() &&
           clickInTurn(page, toAccountStep + QStringList{QStringLiteral("#launchScreenBtn"),
                                                         QStringLiteral("#finishBtn")}) &&
           onboardingClosed(driver, appData);
}

// Skip with answers the app cannot read: the page's answers turned into no JSON object, then
// its skip link.
bool skipWithBadData(AppDriver &driver, AppData &appData)
{
    HostedPageDriver page(driver, QStringLiteral("onboardingHost"));
    return page.isLoaded() &&
           page.run(QStringLiteral("answers.toJSON = () => undefined"),
                    QStringLiteral("the unreadable answers")) &&
           page.click(QStringLiteral("#skipLink")) && onboardingClosed(driver, appData);
}

// The onboarding page walked to its account step, then its Google link and, once that sign-in
// has stored its user, its Apple link, which moves the page on to its last step.
bool signInFromOnboarding(AppDriver &driver)
{
    HostedPageDriver page(driver, QStringLiteral("onboardingHost"));
    if (!page.isLoaded() ||
        !clickInTurn(page, toAccountStep + QStringList{QStringLiteral("#googleBtn")}))
        return false;
    if (!driver.waitUntil(
            [] {
                return UserDefaults::standard().string(UserDefaultsKeys::googleUserId).has_value();
            },
            QStringLiteral("the Google sign-in to end"), 30000))
        return false;
    return page.click(QStringLiteral("#appleBtn")) &&
           page.waitForAnswer(QStringLiteral("return document.querySelector('.step.current').id"),
                              QStringLiteral("done"), QStringLiteral("the page's last step"));
}

bool onboardingShownAgain(AppDriver &driver, AppData &appData)
{
    if (!appData.showOnboardingLegacy()) {
        AppDriver::fail(QStringLiteral("no onboarding after a skip that stored nothing"));
        return false;
    }
    return HostedPageDriver(driver, QStringLiteral("onboardingHost")).isLoaded();
}

// The preferences page in a sheet, as the settings will show it: its close button closes it.
bool preferencesPage(AppDriver &driver, QQmlEngine &engine, QQuickWindow &window)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "import Brisvale.Pages\n"
                      "import Brisvale.Ui\n"
                      "Item {\n"
                      "    id: holder\n"
                      "    property bool shown: true\n"
                      "    anchors.fill: parent\n"
                      "    Sheet {\n"
                      "        isPresented: TwoWayBinding { target: holder; property: \"shown\" }\n"
                      "        content: Component {\n"
                      "            PreferencesViewControllerRepresentableForSettings {\n"
                      "                objectName: \"preferencesHost\"\n"
                      "            }\n"
                      "        }\n"
                      "    }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/e2e/PreferencesSheet.qml")));
    std::unique_ptr<QQuickItem> holder(qobject_cast<QQuickItem *>(component.create()));
    if (holder == nullptr) {
        AppDriver::fail(QStringLiteral("no preferences sheet: ") + component.errorString());
        return false;
    }
    holder->setParentItem(window.contentItem());
    HostedPageDriver page(driver, QStringLiteral("preferencesHost"));
    if (!page.isLoaded())
        return false;
    if (!page.host()->closeBtn()->isVisible() || !page.host()->closeImg()->isVisible()) {
        AppDriver::fail(QStringLiteral("the preferences page shows no close button"));
        return false;
    }
    // A short address outside the app's hosts opens in the in-app browser over the page.
    if (!page.run(QStringLiteral("location.href = 'http://127.0.0.1:9/'"),
                  QStringLiteral("the outside link")) ||
        !driver.tap(QStringLiteral("doneButton")) ||
        !driver.waitUntil([&] { return !driver.isShown(QStringLiteral("doneButton")); },
                          QStringLiteral("the in-app browser to close")))
        return false;
    return driver.tap(QStringLiteral("closeBtn")) &&
           driver.waitUntil(
               [&] {
                   return !holder->property("shown").toBool() &&
                          driver.findObject(QStringLiteral("preferencesHost")) == nullptr;
               },
               QStringLiteral("the preferences page to close"));
}

// Whether the window draws no frame for a while once what the last step started has settled:
// an app at rest must not keep the GPU and a core busy.
bool restsWithoutFrames(QQuickWindow &window, const QString &where)
{
    QTest::qWait(1000);
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; });
    QTest::qWait(2000);
    QObject::disconnect(counting);
    if (frames != 0)
        AppDriver::fail(QStringLiteral("%1 frames in 2 s at rest on %2").arg(frames).arg(where));
    return frames == 0;
}

bool firstLaunch(AppDriver &driver, AppData &appData, QQuickWindow &window)
{
    if (!walkOnboarding(driver, appData))
        return false;

    if (!driver.tap(QStringLiteral("selectButton")) ||
        !driver.waitUntil([&] { return appData.hasSelectedImage(); },
                          QStringLiteral("the picked photo")) ||
        !restsWithoutFrames(window, QStringLiteral("the upscale tab with a photo")))
        return false;

    // Scale 4x, applied.
    if (!driver.tap(QStringLiteral("parametersButton")) ||
        !driver.tap(QStringLiteral("hdSwitch")) || !driver.tap(QStringLiteral("segment1")) ||
        !driver.tap(QStringLiteral("applyButton")) ||
        !driver.waitUntil([&] { return appData.HDScale() == ScaleTypes(ScaleTypes::x4); },
                          QStringLiteral("4x to be applied")))
        return false;

    bool loadingCoverShown = false;
    QObject::connect(&appData, &AppData::isFetchingImageChanged, &appData,
                     [&] { loadingCoverShown = loadingCoverShown || appData.isFetchingImage(); });
    if (!driver.tap(QStringLiteral("upscaleButton")))
        return false;
    QQuickItem *download = driver.waitForItem(QStringLiteral("downloadButton"), 60000);
    if (download == nullptr)
        return false;
    if (!loadingCoverShown) {
        AppDriver::fail(QStringLiteral("the loading cover never came up"));
        return false;
    }

    // Drag the divider a third of the way to the right.
    QQuickItem *area = driver.waitForItem(QStringLiteral("comparisonArea"));
    auto *slider = qobject_cast<ComparisonSlider *>(driver.findObject(QStringLiteral("slider")));
    if (area == nullptr || slider == nullptr) {
        AppDriver::fail(QStringLiteral("no comparison area"));
        return false;
    }
    const QPointF before = slider->location();
    driver.drag(area, before, before + QPointF(area->width() / 3, 0));
    const QPointF after = slider->location();
    if (after.x() <= before.x() + 20) {
        AppDriver::fail(QStringLiteral("the divider did not follow the drag"));
        return false;
    }
    if (!restsWithoutFrames(window, QStringLiteral("the result screen")))
        return false;

    // Download with access granted, then the "Success" alert.
    if (!driver.tap(QStringLiteral("downloadButton")) ||
        !driver.waitUntil([&] { return appData.showImageSavedToPhotosAlert(); },
                          QStringLiteral("the save")) ||
        !driver.waitForAlert(QStringLiteral("savedAlert")) ||
        !driver.tap(QStringLiteral("alertButton0")) ||
        !driver.waitUntil([&] { return !appData.showImageSavedToPhotosAlert(); },
                          QStringLiteral("the alert to close")))
        return false;

    return driver.tap(QStringLiteral("tabButton1")) &&
           driver.waitForItem(QStringLiteral("historyPicture0")) != nullptr;
}

// Whether this process has WebEngine's libraries loaded: a launch that shows no page must leave
// them out (they are a fifth more memory than a plain window).
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

bool relaunch(AppDriver &driver, AppData &appData, QQuickWindow &window)
{
    if (appData.showOnboardingLegacy()) {
        AppDriver::fail(QStringLiteral("onboarding came back"));
        return false;
    }
    if (!restsWithoutFrames(window, QStringLiteral("the empty upscale tab")) ||
        !driver.tap(QStringLiteral("tabButton1")) ||
        driver.waitForItem(QStringLiteral("historyPicture0")) == nullptr)
        return false;
    if (driver.isShown(QStringLiteral("historyPicture1"))) {
        AppDriver::fail(QStringLiteral("the history holds more than the one result"));
        return false;
    }
    if (!restsWithoutFrames(window, QStringLiteral("the history tab")) ||
        !driver.tap(QStringLiteral("tabButton2")) ||
        !restsWithoutFrames(window, QStringLiteral("the settings tab")))
        return false;
    if (webEngineLoaded()) {
        AppDriver::fail(QStringLiteral("WebEngine was loaded though no page was shown"));
        return false;
    }
    return true;
}

bool failedUpscale(AppDriver &driver, AppData &appData, const QString &expectedAlert)
{
    if (appData.showOnboardingLegacy() && !walkOnboarding(driver, appData))
        return false;
    if (!pickAndStartUpscale(driver, appData) ||
        !driver.waitForAlert(QStringLiteral("errorAlert"), 30000))
        return false;
    if (appData.alertMessage() != expectedAlert) {
        AppDriver::fail(QStringLiteral("the alert says %1")
                            .arg(appData.alertMessage().value_or(QStringLiteral("nothing"))));
        return false;
    }
    return driver.tap(QStringLiteral("alertButton0")) &&
           driver.waitUntil([&] { return !appData.alertMessage().has_value(); },
                            QStringLiteral("the alert to close"));
}

} // namespace

int runPhase(const QString &phase, BrisvaleApp &app)
{
    if (!app.start() || app.engine().rootObjects().isEmpty()) {
        AppDriver::fail(QStringLiteral("the window could not be made"));
        return 1;
    }
    auto *window = qobject_cast<QQuickWindow *>(app.engine().rootObjects().first());
    AppData *appData = AppDataSingleton::existingInstance();
    if (window == nullptr || appData == nullptr || !QTest::qWaitForWindowExposed(window)) {
        AppDriver::fail(QStringLiteral("no window on screen"));
        return 1;
    }
    AppDriver driver(*window);
    bool ok = false;
    if (phase == QLatin1String("first"))
        ok = firstLaunch(driver, *appData, *window);
    else if (phase == QLatin1String("relaunch"))
        ok = relaunch(driver, *appData, *window) && preferencesPage(driver, app.engine(), *window);
    else if (phase == QLatin1String("skip-bad-data"))
        ok = skipWithBadData(driver, *appData);
    else if (phase == QLatin1String("sign-in"))
        ok = signInFromOnboarding(driver);
    else if (phase == QLatin1String("onboarding-again"))
        ok = onboardingShownAgain(driver, *appData);
    else if (phase == QLatin1String("service-stopped"))
        ok = failedUpscale(driver, *appData, QStringLiteral("Unknown Error"));
    else if (phase == QLatin1String("service-slow"))
        ok = failedUpscale(driver, *appData, QStringLiteral("Server Busy"));
    else
        AppDriver::fail(QStringLiteral("no phase ") + phase);
    Console::print(QStringLiteral("e2e: phase ") + phase +
                   (ok ? QStringLiteral(" done") : QStringLiteral(" failed")));
    return ok ? 0 : 1;
}
