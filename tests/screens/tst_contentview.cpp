#include "AppDataSingleton.h"
#include "BrisvaleConfig.h"
#include "Bundle.h"
#include "Documents.h"
#include "Haptics.h"
#include "ImageCoding.h"
#include "PreferencesViewController.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "UserDefaultsKeys.h"
#include "ViewControllerHost.h"

#include "WebPagesSetup.h"
#include <QFile>
#include <QQmlListReference>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

const QString scene = QStringLiteral("ContentViewScene");

const QStringList pages = {QStringLiteral("upscalePage"), QStringLiteral("historyPage"),
                           QStringLiteral("settingsPage")};

} // namespace

// One process is one launch of the app: AppData is made once, by the first screen, so the
// first test sees a first launch.
class TestContentView : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    std::unique_ptr<ScreenFixture> m_screen;

    AppData &appData() { return *AppDataSingleton::create(nullptr, nullptr); }
    QQuickItem *find(const QString &name) const { return m_screen->find(name); }
    bool isShown(const QString &presentation) const
    {
        return m_screen->findObject(presentation)->property("isShown").toBool();
    }

    // The page host in the onboarding cover, once its page file has loaded.
    PreferencesViewController *loadedOnboardingPage() const
    {
        auto *representable =
            qobject_cast<ViewControllerHost *>(find(QStringLiteral("onboardingHost")));
        auto *page =
            representable != nullptr
                ? qobject_cast<PreferencesViewController *>(representable->viewController())
                : nullptr;
        const bool loaded = page != nullptr && page->webView() != nullptr &&
                            page->webView()->property("url").toUrl().isLocalFile() &&
                            !page->webView()->property("loading").toBool();
        return loaded ? page : nullptr;
    }

    void open()
    {
        m_screen = std::make_unique<ScreenFixture>(scene);
        QVERIFY2(m_screen->isReady(), qPrintable(m_screen->errors()));
    }

    QColor itemColour(int index) const
    {
        const QQuickItem *button = find(QStringLiteral("tabButton%1").arg(index));
        return button->property("contentItem")
            .value<QQuickItem *>()
            ->property("foreground")
            .value<QColor>();
    }

    void verifyPageOnShow(int shown)
    {
        for (int index = 0; index < pages.size(); ++index) {
            QCOMPARE(find(pages[index])->isVisible(), index == shown);
            QCOMPARE(itemColour(index), QColor(index == shown ? "#2B678C" : "#616161"));
        }
    }

public:
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void cleanup() { m_screen.reset(); }

    void firstLaunchShowsTheOnboardingPageUntilItsLinkClosesIt()
    {
        QCOMPARE(AppDataSingleton::existingInstance(), nullptr);
        const ConsoleCapture launch;
        open();
        QVERIFY(appData().showOnboardingLegacy());
        QTRY_VERIFY(isShown(QStringLiteral("onboardingCover")));
        // Up from the launch on, the cover is in place at once, and nothing under it is made or
        // drawn before its page.
        QQuickItem *panel = find(QStringLiteral("coverPanel"));
        QCOMPARE(panel->y(), 0.0);
        QVERIFY(!find(QStringLiteral("tabBar"))->isVisible());
        for (const QString &name : pages)
            QCOMPARE(find(name)->property("item").value<QObject *>(), nullptr);
        PreferencesViewController *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = loadedOnboardingPage()) != nullptr, 20000);
        // Once the window rests with the page on show, the main screen is made under the cover,
        // so that it is there when the cover goes.
        QTRY_VERIFY(find(QStringLiteral("upscalePage"))->property("item").value<QObject *>() !=
                    nullptr);
        QVERIFY(find(QStringLiteral("tabBar"))->isVisible());
        // One cover, one page host, one load of its page.
        const QStringList lines = launch.lines();
        QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                               [](const QString &line) {
                                   return line.startsWith(QLatin1String("url to send 2:"));
                               }),
                 1);
        // The cover and the page in it lie over the whole window, tab bar included.
        QCOMPARE(panel->y(), 0.0);
        QCOMPARE(panel->height(), qreal(ScreenFixture::windowHeight));
        QCOMPARE(page->webView()->mapRectToScene(page->webView()->boundingRect()),
                 QRectF(0, 0, ScreenFixture::windowWidth, ScreenFixture::windowHeight));

        // The page finishes with its preferences link; the bridge stores them and dismisses the
        // page, which closes the cover.
        QMetaObject::invokeMethod(
            page->webView(), "runJavaScript",
            Q_ARG(QString, QStringLiteral("location.href = 'http://%1/changePref/%7B%7D'")
                               .arg(QString::fromUtf8(BrisvaleConfig::webHost))));
        QTRY_VERIFY(!appData().showOnboardingLegacy());
        QCOMPARE(UserDefaults::standard().string(UserDefaultsKeys::onboardPrefs),
                 QStringLiteral("%7B%7D"));
        QCOMPARE(UserDefaults::standard().string(UserDefaultsKeys::userPersonaFromOnboarding),
                 QStringLiteral("{}"));
        QTRY_VERIFY(!isShown(QStringLiteral("onboardingCover")));
        QTRY_VERIFY(find(QStringLiteral("onboardingHost")) == nullptr);

        // The next launch finds onboarding done.
        ConsoleCapture console;
        const AppData nextLaunch(Bundle::main(), UserDefaults::standard(),
                                 UpscaleEndpoint::configured());
        QVERIFY(!nextLaunch.showOnboardingLegacy());
    }

    void pagesFollowTheBar_data()
    {
        QTest::addColumn<int>("tapped");

        QTest::newRow("history") << 1;
        QTest::newRow("settings") << 2;
        QTest::newRow("upscale") << 0;
    }

    void pagesFollowTheBar()
    {
        QFETCH(int, tapped);
        appData().setShowOnboardingLegacy(false);
        appData().setTabSelection(tapped == 0 ? 2 : 0);
        open();
        HapticsRecorder haptics;
        m_screen->tap(find(QStringLiteral("tabButton%1").arg(tapped)));
        QCOMPARE(appData().tabSelection(), tapped);
        QCOMPARE(haptics.calls(), QStringList{QStringLiteral("selectionChanged")});
        verifyPageOnShow(tapped);
    }

    void pagesFollowTheState()
    {
        appData().setShowOnboardingLegacy(false);
        appData().setTabSelection(1);
        open();
        verifyPageOnShow(1);
        appData().setTabSelection(2);
        verifyPageOnShow(2);
        appData().setTabSelection(0);
        verifyPageOnShow(0);
    }

    void successAlertComesAndGoesWithItsFlag()
    {
        appData().setShowOnboardingLegacy(false);
        open();
        QObject *alert = m_screen->findObject(QStringLiteral("savedAlert"));
        QCOMPARE(alert->property("title").toString(), QStringLiteral("Success"));
        QCOMPARE(alert->property("message").toString(),
                 QStringLiteral("The upscaled image has been saved to your Photos library."));
        for (int round = 0; round < 2; ++round) {
            appData().setShowImageSavedToPhotosAlert(true);
            QTRY_VERIFY(isShown(QStringLiteral("savedAlert")));
            QQuickItem *ok = find(QStringLiteral("alertButton0"));
            QTRY_VERIFY(ok != nullptr && ok->isVisible());
            const QQmlListReference buttons(alert, "buttons");
            QCOMPARE(buttons.count(), 1);
            QCOMPARE(buttons.at(0)->property("text").toString(), QStringLiteral("OK"));
            QTest::qWait(300);
            m_screen->tap(ok);
            QVERIFY(!appData().showImageSavedToPhotosAlert());
            QTRY_VERIFY(!isShown(QStringLiteral("savedAlert")));
        }
    }

    // What a person must tap on each page lies wholly above the tab bar, at the window's first
    // size, its smallest and wide ones; on a page that scrolls, once it has been pushed to its
    // end. Before the history is filled, so that its page shows the empty state.
    void nothingToTapLiesUnderTheBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("scroller");
        QTest::addColumn<QStringList>("tappables");

        const QList<std::pair<const char *, QSize>> sizes = {
            {"390x844", QSize(390, 844)},
            {"1280x800", QSize(1280, 800)},
            {"smallest 320x568", QSize(320, 568)},
            {"wide 2400x800", QSize(2400, 800)},
        };
        for (const auto &[name, size] : sizes) {
            QTest::addRow("upscale, %s", name)
                << size << 0 << QString() << QStringList{u"upscaleButton"_s, u"parametersButton"_s};
            QTest::addRow("empty history, %s", name) << size << 1 << u"emptyHistoryScroller"_s
                                                     << QStringList{u"upscaleFirstImageButton"_s};
            // The version line is the end of the list, which must scroll clear too.
            QTest::addRow("settings, %s", name) << size << 2 << u"settingsList"_s
                                                << QStringList{u"settingsRow4"_s, u"versionLine"_s};
        }
    }

    void nothingToTapLiesUnderTheBar()
    {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, scroller);
        QFETCH(QStringList, tappables);
        appData().setShowOnboardingLegacy(false);
        appData().setTabSelection(tab);
        open();
        m_screen->resize(size);
        const QQuickItem *bar = find(u"tabBar"_s);
        const qreal barTop = bar->mapToScene(QPointF(0, 0)).y();
        QCOMPARE(barTop, qreal(size.height()) - 10 - bar->height());

        if (!scroller.isEmpty()) {
            QQuickItem *scrolling = find(scroller);
            QVERIFY(scrolling->isVisible());
            for (int push = 0; push < 6 && !scrolling->property("atYEnd").toBool(); ++push) {
                m_screen->drag(ScreenFixture::centreOf(scrolling), QPointF(0, -300));
                QTRY_VERIFY(!scrolling->property("moving").toBool());
            }
            QVERIFY(scrolling->property("atYEnd").toBool());
        }
        for (const QString &name : tappables) {
            const QQuickItem *item = find(name);
            QVERIFY2(item != nullptr && item->isVisible(), qPrintable(name));
            const QRectF frame = item->mapRectToScene(item->boundingRect());
            QVERIFY2(frame.top() >= 0 && frame.bottom() <= barTop,
                     qPrintable(u"%1 spans %2 to %3, the bar's top is %4"_s.arg(name)
                                    .arg(frame.top())
                                    .arg(frame.bottom())
                                    .arg(barTop)));
        }
    }

    void historyIsLoadedBeforeItsTabIsOpened()
    {
        appData().setShowOnboardingLegacy(false);
        appData().setTabSelection(0);
        for (int number = 0; number < 4; ++number) {
            const QString name = QStringLiteral("%1_upscaled.png").arg(number);
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(QColor(40, 70, 220));
            QFile file(Documents::filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ImageCoding::jpegData(image, 1.0));
            appData().imageUpscalerManager().storeImagePair(ImagePairModel{
                QStringLiteral("ID-%1").arg(number), QString(), name, Timestamp{7e8 + number}});
        }
        QCOMPARE(appData().imagePairs().size(), 0);
        open();
        QTRY_COMPARE(appData().imagePairs().size(), 4);

        // On the history page the last picture scrolls clear of the tab bar laid over it.
        m_screen->tap(find(QStringLiteral("tabButton1")));
        QQuickItem *grid = find(QStringLiteral("historyGrid"));
        QTRY_COMPARE(grid->property("count").toInt(), 4);
        // Pushed up as far as a finger can, the list settles at its end.
        for (int push = 0; push < 4 && !grid->property("atYEnd").toBool(); ++push) {
            m_screen->drag(ScreenFixture::centreOf(grid), QPointF(0, -300));
            QTRY_VERIFY(!grid->property("moving").toBool());
        }
        QVERIFY(grid->property("atYEnd").toBool());
        QQuickItem *last = find(QStringLiteral("historyPicture3"));
        QVERIFY(last != nullptr);
        const qreal barTop = find(QStringLiteral("tabBar"))->mapToScene(QPointF(0, 0)).y();
        QCOMPARE(barTop - last->mapToScene(QPointF(0, last->height())).y(), 16.0 + 20.0);
    }
};

QTEST_MAIN(TestContentView)
#include "tst_contentview.moc"
