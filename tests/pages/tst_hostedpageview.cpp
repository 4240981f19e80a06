#include "BrisvaleConfig.h"
#include "ContextMenuWatch.h"
#include "InAppBrowser.h"
#include "LocalPages.h"
#include "PageHostScene.h"
#include "PreferencesViewController.h"
#include "RecordingUrlOpener.h"
#include "TestSupport.h"
#include "UserDefaults.h"

#include "WebPagesSetup.h"
#include <QDesktopServices>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <optional>

// The statically linked QML plugins must be imported for the scene's modules to resolve.
Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

// The configured web host over plain http; the skip-link row builds on it.
const QString webAddress = u"http://"_s + QString::fromUtf8(BrisvaleConfig::webHost);

// Whatever Chromium hands to the desktop's program for a scheme, through Qt.
class DesktopHandoffs : public QObject {
    Q_OBJECT

public:
    // Qt's desktop services send URLs of this scheme to the open slot while this object lives. The
    // destructor unregisters it, so each test scopes its own instance.
    explicit DesktopHandoffs(QString scheme) : m_scheme(std::move(scheme))
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~DesktopHandoffs() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    // Each URL handed over for the scheme, in order; it stays empty unless Chromium reached the
    // desktop.
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString m_scheme;
};

} // namespace

// The onboarding page's view shows the page and nothing else: what the page asks of the view
// beyond its links (windows, other programs, a way back, a menu) is decided by the host.
class TestHostedPageView : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    // Built in initTestCase, where its readiness is checked and its errors are reported.
    std::unique_ptr<PageHostScene> m_fixture;
    std::optional<LocalPages> m_pages;

public:
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<PageHostScene>();
        QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->errors()));
        m_pages.emplace();
        QVERIFY(m_pages->isListening());
        m_pages->add(u"/a/b.html"_s, "<html><title>remote</title></html>");
        // Pages in the preferences host present the in-app browser through this hook; the short
        // unknown-scheme row expects that browser's refusal line.
        PreferencesViewController::services().presentInAppBrowser = presentInAppBrowser;
    }

    void cleanupTestCase() { PreferencesViewController::services().presentInAppBrowser = nullptr; }

    void cleanup()
    {
        // Fails the test that left a page it could not close.
        QVERIFY(m_fixture->closeAll());
        // The skip-link row writes onboardPrefs; removing both keys keeps one row from steering
        // the next.
        UserDefaults::standard().remove(u"onboardPrefs"_s);
        UserDefaults::standard().remove(u"userPersonaFromOnboarding"_s);
    }

    // A window asked for by the page: the bridge decides its address as a link's, and nothing
    // loads in the cover.
    void windowRequestsAreDecidedAndLoadNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("closes");
        QTest::newRow("a page at another loopback address")
            << m_pages->address(u"127.0.0.1"_s, u"/a/b.html"_s) << false;
        // The loopback page is decided while the cover keeps its page. The skip link closes the
        // cover and stores %7B%7D as onboardPrefs, exactly as the address carries it.
        QTest::newRow("the skip link") << webAddress + u"/skip/%7B%7D"_s << true;
    }

    void windowRequestsAreDecidedAndLoadNothing()
    {
        QFETCH(QString, address);
        QFETCH(bool, closes);
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        // Runs as the page's own script, so the request reaches the view as a new-window request.
        inPage(page, u"window.open('%1')"_s.arg(address));
        QTRY_VERIFY2(containsInOrder(console.lines(), bridgeLines(address)),
                     qPrintable(console.lines().join(u'\n')));
        if (closes) {
            QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
            QCOMPARE(UserDefaults::standard().string(u"onboardPrefs"_s), u"%7B%7D"_s);
        } else {
            // A second of waiting lets any late load in the cover show before pageStays checks it.
            QTest::qWait(1000);
            QVERIFY(m_fixture->pageStays(page));
        }
        // One decision line: the window request was not decided a second time as a navigation.
        QCOMPARE(console.lines().filter(u"\u2728"_s).size(), 1);
    }

    // A link of a scheme Chromium does not know, tapped by a person: the bridge takes its steps,
    // and nothing is handed to the desktop.
    void unknownSchemesNeverReachTheDesktop_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("afterBridge");
        QTest::newRow("allowed by the bridge") << u"baz://host/a/b/c"_s << QStringList();
        QTest::newRow("short, for the in-app browser")
            << u"baz://host/a"_s
            << QStringList{u"url not shown externally, not a web address:  baz://host/a"_s};
    }

    void unknownSchemesNeverReachTheDesktop()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, afterBridge);
        // Both the recording opener and Qt's desktop handler listen for baz, so a handoff along
        // either path would be recorded.
        RecordingUrlOpener opener({u"baz"_s});
        DesktopHandoffs desktop(u"baz"_s);
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        // Places a 120x80 link at the page's top-left, so the tap at 40,40 in the view lands on
        // it; the title change shows the script ran.
        inPage(page, u"var a = document.createElement('a'); a.href = '%1'; a.textContent = 'x';"
                     u"a.style = 'position:fixed;left:0;top:0;width:120px;height:80px;"
                     u"display:block;z-index:9'; document.body.appendChild(a);"
                     u"document.title = 'link added'"_s.arg(address));
        QTRY_COMPARE(page->webView()->property("title").toString(), u"link added"_s);

        ConsoleCapture console;
        // A real tap, so the navigation comes from a person.
        m_fixture->tapAt(page->webView()->mapToScene(QPointF(40, 40)));
        QTRY_VERIFY2(containsInOrder(console.lines(), bridgeLines(address) + afterBridge),
                     qPrintable(console.lines().join(u'\n')));
        QTest::qWait(1000);
        QVERIFY(m_fixture->pageStays(page));
        QCOMPARE(desktop.opened, QList<QUrl>());
        QCOMPARE(opener.opened, QList<QUrl>());
        QCOMPARE(console.lines().filter(u"\u2728"_s).size(), 1);
        QVERIFY(m_fixture->root()->property("onboardingShown").toBool());
    }

    // An address the bridge lets go that Chromium cannot load leaves its error page in the
    // cover, which has no way back: the page comes back once.
    void failedAllowedNavigationBringsThePageBack()
    {
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        // The page's own address, fully encoded, as the bridge logs it when the page is loaded
        // again.
        const QString pageAddress =
            page->webView()->property("url").toUrl().toString(QUrl::FullyEncoded);
        // The local pages listen on 127.0.0.1 only.
        const QString refused = m_pages->address(u"127.0.0.2"_s, u"/a/b.html"_s);
        ConsoleCapture console;
        inPage(page, u"location.href = '%1'"_s.arg(refused));
        QTRY_VERIFY(
            console.lines().contains(u"page not loaded by the web view, loading it again"_s));
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->pageStays(page), 20'000);
        QTest::qWait(500);
        const QStringList lines = console.lines();
        // Two decisions: the refused address, then the page's own address on the reload; a third
        // would mean a reload loop.
        QCOMPARE(lines.filter(u"\u2728"_s),
                 (QStringList{u"\u2728"_s + refused, u"\u2728"_s + pageAddress}));
        QCOMPARE(lines.count(u"page not loaded by the web view, loading it again"_s), 1);
    }

    // pageItself picks the page's own address, or an unreachable one; errorPage says whether an
    // error page was shown. Only an error page for another address reloads. A stopped load, or a
    // failure of the page itself with any query or fragment, does not.
    void reloadsOnlyAfterAFailureAwayFromThePage_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<bool>("pageItself");
        QTest::addColumn<bool>("errorPage");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("error page of another address") << QString() << false << true << true;
        QTest::newRow("another address stopped") << QString() << false << false << false;
        QTest::newRow("error page of the page itself") << QString() << true << true << false;
        QTest::newRow("error page of the page itself with a query")
            << u"?pageType=onboarding"_s << true << true << false;
        QTest::newRow("error page of the page itself with a fragment")
            << u"#done"_s << true << true << false;
    }

    void reloadsOnlyAfterAFailureAwayFromThePage()
    {
        QFETCH(QString, tail);
        QFETCH(bool, pageItself);
        QFETCH(bool, errorPage);
        QFETCH(bool, reloads);
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        // The query is removed so each row adds its own tail. For example, ?pageType=onboarding
        // gives the page's path with only that query.
        QUrl address = page->webView()->property("url").toUrl().adjusted(QUrl::RemoveQuery);
        if (!pageItself)
            address = QUrl(m_pages->address(u"127.0.0.2"_s, u"/a/b.html"_s));
        ConsoleCapture console;
        // Calls the load handler directly with a failed result, so no real navigation takes place.
        page->loadFinished(QUrl(address.toString() + tail), false, errorPage);
        QCOMPARE(console.lines().contains(u"page not loaded by the web view, loading it again"_s),
                 reloads);
        // A reload sends the page's address once, logged after "url to send 2: ".
        QCOMPARE(console.lines().filter(u"url to send 2: "_s).size(), reloads ? 1 : 0);
    }

    void contextMenuOffersNothing()
    {
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        // Made after the page is shown, so it records only the right-click below.
        ContextMenuWatch watch(page->webView());
        // The click waits for the page's middle to be in the window, wherever a presentation
        // brings it from.
        const QRectF window(QPointF(), m_fixture->window().size());
        QPointF centre;
        // The comma operator recomputes the centre on each retry and then checks that it lies
        // inside the window.
        QTRY_VERIFY((centre = ScreenFixture::centreOf(page->webView()), window.contains(centre)));
        QTest::mouseClick(&m_fixture->window(), Qt::RightButton, {}, centre.toPoint());
        // One accepted request means the view's handlers answered it, so Chromium shows no menu.
        QTRY_COMPARE(watch.accepted, QList<bool>{true});
    }
};

// QTEST_MAIN calls initMain before the application object exists, as WebEngine needs.
QTEST_MAIN(TestHostedPageView)
#include "tst_hostedpageview.moc"
