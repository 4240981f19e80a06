/*
 * Drives the onboarding and preferences web pages as the app hosts them, through a PageHostScene
 * that presents a page when a root property is set and hands back its PreferencesViewController.
 * Tests click or run script in the page, read what the page and its bridge print through
 * ConsoleCapture, and check the close controls, the haptic sounds and what lands in UserDefaults.
 * A WebHostServer listens at the port of the built web host address, so the terms and privacy
 * links load real pages. initTestCase must build the scene, start the listener and register the
 * article class before any test runs, and cleanup closes every page and clears the stored answers
 * so each test starts from nothing.
 */
#include "AppInfo.h"
#include "ArticleViewController.h"
#include "BrisvaleConfig.h"
#include "Connectivity.h"
#include "Documents.h"
#include "Haptics.h"
#include "PageHostScene.h"
#include "PercentEncoding.h"
#include "PreferencesViewController.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "WebHostServer.h"

#include "WebPagesSetup.h"
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

// Plain http form of the built web host; tests point the page's location at paths under it, such
// as /skip/ and /changePref/, to send the bridge a navigation of their own.
const QString webAddress = u"http://"_s + QString::fromUtf8(BrisvaleConfig::webHost);

} // namespace

class TestPageHost : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    std::unique_ptr<PageHostScene> m_fixture;
    // The app's web host at the build's address, for the terms and privacy pages.
    WebHostServer m_webHost{WebHostServer::builtCertificate(), WebHostServer::builtKey()};

public:
    // QTEST_MAIN calls this before the application object exists, so the web page setup is in
    // place before any engine starts.
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<PageHostScene>();
        QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->errors()));
        const QString webHost = QString::fromUtf8(BrisvaleConfig::webHost);
        // The port is the text after the last colon: a host written as "host:8443" gives 8443.
        // Without a colon the whole string is parsed and toUInt gives 0. The QVERIFY fails the
        // whole case if listen returns 0.
        QVERIFY(m_webHost.listen(quint16(webHost.section(u':', -1).toUInt())) != 0);
        // The legal links present an ArticleViewController, which the storyboard can only build
        // once its class is registered.
        Storyboard::registerClass<ArticleViewController>();
    }

    void cleanup()
    {
        // A page that will not close fails the test here, instead of leaking into the next test's
        // root properties.
        QVERIFY(m_fixture->closeAll());
        setDarkAppearance(false);
        // The onboarding finish writes both keys. Later tests check that they are absent, so they
        // must not survive from an earlier test.
        UserDefaults::standard().remove(u"onboardPrefs"_s);
        UserDefaults::standard().remove(u"userPersonaFromOnboarding"_s);
    }

    void onboardingLoadsThePageFileWithoutCloseControls()
    {
        ConsoleCapture console;
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        QVERIFY(!page->closeImg()->isVisible());
        QVERIFY(!page->closeBtn()->isVisible());

        // The expected file address, fully encoded, so it compares equal to what the bridge
        // prints.
        const QString file =
            QUrl::fromLocalFile(Documents::dataLocation() + u"/Resources/onboarding.html"_s)
                .toString(QUrl::FullyEncoded);
        // The query is the app's web query string, percent-encoded for a query, followed by the
        // page type the onboarding host adds.
        const QString address = file + u"?"_s +
                                QString::fromLatin1(PercentEncoding::encodedForQuery(
                                    AppInfo::current().webQueryString())) +
                                u"&pageType=onboarding"_s;
        const QStringList lines = console.lines();
        // The bridge's log lines must appear in this order. Other lines may come between them, so
        // only the sequence is checked.
        QVERIFY2(
            containsInOrder(lines, {u"url to send 2:  "_s + address, u"filename:  onboarding"_s,
                                    u"local file path:  "_s + file, u"context:  "_s}),
            qPrintable(lines.join(u'\n')));
        // The page file is the first navigation, and the bridge lets it load.
        QVERIFY(lines.contains(u"\u2728"_s + address));
        // The appearance script is logged twice: once as the address it is run as, and once when
        // it is injected.
        QVERIFY(lines.contains(u"javascript:nightModeSwitch(2)"_s));
        QVERIFY(lines.contains(u"injecting js - javascript:nightModeSwitch(2)"_s));

        // The viewport user script has added its element to the page's head.
        inPage(page, u"document.title = document.head.querySelector('meta[name=viewport]')"
                     u".content"_s);
        // The page's title is the one value the test can read back from the web view, so the
        // script copies the viewport content into it.
        QTRY_COMPARE(page->webView()->property("title").toString(),
                     u"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
                     u"user-scalable=no"_s);
    }

    void onboardingWalkedByItsOwnControlsStoresTheAnswersAndCloses()
    {
        HapticsRecorder haptics;
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        QVERIFY(click(page, u"#startBtn"_s));
        QVERIFY(click(page, u"[data-answer=portraits]"_s));
        // Choosing an answer plays the sound once; the second answer makes two calls in all.
        QTRY_COMPARE(haptics.calls(), QStringList{u"playSystemSound(1519)"_s});
        QVERIFY(click(page, u"#subjectNext"_s));
        QVERIFY(click(page, u"[data-answer=printing]"_s));
        QTRY_COMPARE(haptics.calls().size(), 2);
        QVERIFY(click(page, u"#purposeNext"_s));
        QVERIFY(click(page, u"#launchScreenBtn"_s));
        QVERIFY(click(page, u"#finishBtn"_s));

        QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
        // onboardPrefs holds the percent-encoded form of the same JSON that
        // userPersonaFromOnboarding holds as plain text.
        QCOMPARE(UserDefaults::standard().string(u"onboardPrefs"_s),
                 u"%7B%22subject%22%3A%22portraits%22%2C%22purpose%22%3A%22printing%22%7D"_s);
        QCOMPARE(UserDefaults::standard().string(u"userPersonaFromOnboarding"_s),
                 u"{\"subject\":\"portraits\",\"purpose\":\"printing\"}"_s);
    }

    void skipWithBadDataClosesAndStoresNothing()
    {
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        inPage(page, u"location.href = '%1/skip/not-json'"_s.arg(webAddress));
        QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
        // A skip whose data is not JSON still closes the page, but leaves the stored answers
        // untouched.
        QVERIFY(!UserDefaults::standard().contains(u"onboardPrefs"_s));
    }

    void hostileAddressesGetOneAnswerEach_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::newRow("100,000 characters") << u"/changePref/"_s + QString(100000, u'x');
        QTest::newRow("invalid percent sequences") << u"/changePref/%E0%A4%A%ZZ"_s;
        QTest::newRow("deeply nested JSON")
            << u"/changePref/"_s + u"%5B"_s.repeated(5000) + u"%5D"_s.repeated(5000);
    }

    // Each row's address must get exactly one answer and must leave the page alive, whatever its
    // length, encoding or nesting.
    void hostileAddressesGetOneAnswerEach()
    {
        QFETCH(QString, tail);
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        inPage(page, u"location.href = '%1%2'"_s.arg(webAddress, tail));
        QTRY_VERIFY(console.lines().contains(u"invalid Response"_s));
        // The page stays and still answers.
        inPage(page, u"document.title = 'still here'"_s);
        QTRY_COMPARE(page->webView()->property("title").toString(), u"still here"_s);
        // The capture starts after the page has loaded, so the only star line belongs to the
        // hostile address. No retry or second navigation was answered.
        QCOMPARE(console.lines().filter(u"\u2728"_s).size(), 1);
        QVERIFY(m_fixture->root()->property("onboardingShown").toBool());
    }

    // Answers the page itself sends with its finish button, grown past what a person types.
    void hugeAnswersFromThePage_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        QTest::newRow("100,000 characters, stored and read back") << 100000 << true;
        // Chromium puts its own empty page in place of ours for an address over 2 MB, without
        // asking: the page comes back and nothing reaches the app.
        QTest::newRow("past the browser's address limit") << 3000000 << false;
    }

    void hugeAnswersFromThePage()
    {
        QFETCH(int, length);
        QFETCH(bool, stored);
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        inPage(page,
               u"answers.note = 'x'.repeat(%1); document.querySelector('#finishBtn').click()"_s.arg(
                   length));
        if (stored) {
            QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
            // What the onboarding check reads back at the next launch is the page's object.
            const std::optional<QString> prefs = UserDefaults::standard().string(u"onboardPrefs"_s);
            QVERIFY(prefs);
            const std::optional<QVariantMap> object =
                jsonDictionary(PercentEncoding::decoded(*prefs).value_or(QString()));
            QVERIFY(object);
            QCOMPARE(object->value(u"note"_s).toString(), QString(length, u'x'));
        } else {
            QTRY_VERIFY(
                console.lines().contains(u"page blocked by the web view, loading it again"_s));
            // Loaded again, the page shows its own file's title, and only then can it take a
            // script.
            QTRY_VERIFY(!page->webView()->property("loading").toBool() &&
                        page->webView()->property("title").toString() == u"Brisvale"_s);
            inPage(page, u"document.title = 'still here'"_s);
            QTRY_COMPARE(page->webView()->property("title").toString(), u"still here"_s);
            QVERIFY(m_fixture->root()->property("onboardingShown").toBool());
            QVERIFY(!UserDefaults::standard().contains(u"onboardPrefs"_s));
        }
        // One answer for the finishing link; the page loaded again is its own file.
        QCOMPARE(console.lines().filter(u"\u2728"_s).size(), 1);
    }

    // The page's own links to the terms and privacy pages, tapped in the account step.
    void legalLinksShowTheirPageFromTheWebHost_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pageTitle");
        QTest::newRow("terms") << u"#termsLink"_s << u"/wellness/terms.php?"_s << u"Terms of Use"_s;
        QTest::newRow("privacy") << u"#privacyLink"_s << u"/wellness/privacy.php?"_s
                                 << u"Privacy Policy"_s;
    }

    void legalLinksShowTheirPageFromTheWebHost()
    {
        QFETCH(QString, link);
        QFETCH(QString, path);
        QFETCH(QString, pageTitle);
        // Loopback alone, as in a network namespace of its own, is no network to the desktop's
        // monitor: the links then show the offline alert.
        if (!Connectivity::isConnectedToInternet())
            QSKIP("The desktop reports no network (give the namespace a default route)");
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        QVERIFY(click(page, u"#startBtn"_s));
        QVERIFY(click(page, u"[data-answer=portraits]"_s));
        QVERIFY(click(page, u"#subjectNext"_s));
        QVERIFY(click(page, u"[data-answer=printing]"_s));
        QVERIFY(click(page, u"#purposeNext"_s));
        // getClientRects is empty while the link is not rendered, so the click waits until the
        // account step shows it.
        QTRY_COMPARE(
            answer(page, u"document.querySelector('%1').getClientRects().length"_s.arg(link)),
            u"1"_s);
        QVERIFY(click(page, link));

        ArticleViewController *article = nullptr;
        QTRY_VERIFY((article = qobject_cast<ArticleViewController *>(
                         page->presentedViewController())) != nullptr);
        // The path ends in "?", so the app's query string follows it directly.
        QCOMPARE(article->urlString(),
                 u"https://"_s + m_webHost.host() + path + AppInfo::current().webQueryString());
        // A longer wait than QTRY's default of five seconds, as the article loads a full page from
        // the host over https.
        QTRY_COMPARE_WITH_TIMEOUT(article->pageView()->property("title").toString(), pageTitle,
                                  20'000);
        article->sendAction(u"close:"_s);
        QTRY_VERIFY(page->presentedViewController() == nullptr);
        // Closing the article must leave the onboarding page underneath it still presented.
        QVERIFY(m_fixture->pageStays(page));
    }

    // A page file under a folder named like one of the bridge's words, as a person's login name
    // puts it in the page's address.
    void pageFileUnderAFolderNamedLikeAWordLoadsAndStays_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("skip") << u"skip"_s;
        QTest::newRow("onboarding") << u"onboarding"_s;
    }

    void pageFileUnderAFolderNamedLikeAWordLoadsAndStays()
    {
        QFETCH(QString, folder);
        // The word is the address's third piece: the second folder from the root.
        const QString named = QDir::tempPath().section(u'/', 0, 1) + u'/' + folder;
        QVERIFY(QDir().mkpath(named));
        // Left for whoever else uses it, unless it is empty.
        const auto removeNamed = qScopeGuard([&] { QDir().rmdir(named); });
        // Guards are destroyed in reverse order, so this directory is removed before removeNamed
        // tries rmdir; rmdir then finds named empty unless something else uses it.
        QTemporaryDir home(named + u"/tst_pagehost-XXXXXX"_s);
        QVERIFY(home.isValid());
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        // The app's data location, and with it the page file, now lies under the named folder. The
        // check below confirms the loaded file is there.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", previous); });

        ConsoleCapture console;
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        QVERIFY(page->webView()->property("url").toUrl().toLocalFile().startsWith(home.path()));
        // Half a second is left for a navigation the folder's name might set off to replace or
        // close the page.
        QTest::qWait(500);
        QVERIFY(m_fixture->pageStays(page));
        QVERIFY(!UserDefaults::standard().contains(u"onboardPrefs"_s));
        const QString address =
            page->webView()->property("url").toUrl().toString(QUrl::FullyEncoded);
        // The bridge must print its usual lines for this address, in order, even though the
        // address contains the word.
        QVERIFY2(containsInOrder(console.lines(), bridgeLines(address)),
                 qPrintable(console.lines().join(u'\n')));
    }

    // The page finds the dark appearance from the app's script once it is there; the layout
    // passes before that fail as they always did.
    void nightModeReachesTheLoadedPage()
    {
        setDarkAppearance(true);
        ConsoleCapture console;
        PreferencesViewController *page = m_fixture->show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        // Waits until the page has applied the dark theme, which needs the app's script to have
        // loaded.
        QTRY_COMPARE(answer(page, u"document.documentElement.dataset.theme"_s), u"dark"_s);
        const QStringList lines = console.lines();
        const QString run = u"injecting js - javascript:nightModeSwitch(1)"_s;
        const QStringList failures = lines.filter(u"js exception: "_s);
        QVERIFY2(failures.contains(u"js exception: nightModeSwitch is not defined"_s),
                 qPrintable(lines.join(u'\n')));
        // The run after the load is the last one, and nothing failed after it.
        const qsizetype lastRun = lines.lastIndexOf(run);
        // The run must have a line before it, which is read next as the script's own address line.
        QVERIFY(lastRun > 0);
        QCOMPARE(lines.at(lastRun - 1), u"javascript:nightModeSwitch(1)"_s);
        QVERIFY2(lines.mid(lastRun).filter(u"js exception: "_s).isEmpty(),
                 qPrintable(lines.join(u'\n')));
        // Each failure comes from a run made before the function existed; the one extra run is the
        // last, successful one.
        QCOMPARE(lines.count(run), failures.size() + 1);
    }

    void preferencesPageShowsItsCloseButtonAndCloses()
    {
        ConsoleCapture console;
        PreferencesViewController *page = m_fixture->show("preferencesShown", u"preferencesHost"_s);
        QVERIFY(page);
        QVERIFY(page->closeImg()->isVisible());
        QVERIFY(page->closeBtn()->isVisible());
        // value(0) gives an empty string when no such line was printed, so the check fails instead
        // of reading past the list.
        QVERIFY(console.lines()
                    .filter(u"url to send 2: "_s)
                    .value(0)
                    .endsWith(u"&pageType=change&fromChat"_s));
        QVERIFY(console.lines().contains(u"filename:  changePref"_s));
        m_fixture->tap(page->closeBtn());
        QTRY_VERIFY(!m_fixture->root()->property("preferencesShown").toBool());
    }

    void failingScriptsAreReported_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("report");
        QTest::newRow("missing function")
            << u"missingFunction()"_s << u"js exception: missingFunction is not defined"_s;
        QTest::newRow("exception") << u"throw new Error('boom')"_s << u"js exception: boom"_s;
        QTest::newRow("syntax error") << u"if ("_s << u"js exception: Unexpected end of input"_s;
    }

    void failingScriptsAreReported()
    {
        QFETCH(QString, script);
        QFETCH(QString, report);
        PreferencesViewController *page = m_fixture->show("preferencesShown", u"preferencesHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        // A run that succeeds goes first, so the check below shows only the failing script is
        // reported.
        page->injectJavaScript(u"nightModeSwitch(1)"_s);
        page->injectJavaScript(script);
        QTRY_VERIFY(console.lines().contains(report));
        QCOMPARE(console.lines().filter(u"js exception: "_s), QStringList{report});
        // The capture began after the page loaded, so the first line is the first injection's.
        QCOMPARE(console.lines().first(), u"injecting js - nightModeSwitch(1)"_s);
    }
};

QTEST_MAIN(TestPageHost)
#include "tst_pagehost.moc"
