/*
 * Tests the article page in a real window. Each test presents an ArticleViewController made by the
 * storyboard on a root view controller, drives its web page, and compares the console lines the
 * page logs with the expected ones. initTestCase starts the HTTPS web host and the plain local
 * pages, builds the link policy from the web host's name, and registers the article class with the
 * storyboard, so every article it makes shares that policy; no test may open an article before
 * this has run. cleanup dismisses whatever the root still presents, so each test starts with
 * nothing shown.
 */
#include "ArticleViewController.h"
#include "ContextMenuWatch.h"
#include "DeeplinkHandler.h"
#include "InAppBrowser.h"
#include "LocalPages.h"
#include "PageScript.h"
#include "Storyboard.h"
#include "TestSupport.h"
#include "ViewControllerScene.h"
#include "WebHostServer.h"

#include "WebPagesSetup.h"
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

// The QML plugins are linked statically and must be imported here for the engine to resolve their
// modules.
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)

using namespace Qt::StringLiterals;

namespace {

// Start of the console line that opens each navigation decision; `decision` puts it before the
// address.
const QString sparkles = u"\u2728"_s;
// Step lines that follow a decision line. The rows pair `allowed` with addresses that neither are
// on the web host nor name it, and the two web-host lists with addresses that are on the host or
// name it in their query.
const QStringList allowed{u"allow"_s};
// A web-host address that loads, as the terms page does.
const QStringList webHostAllowed{u"catch all"_s, u"allow"_s};
// A web-host address, or one naming the host, that is stopped; the page keeps its old title.
const QStringList webHostCancelled{u"catch all"_s, u"cancel"_s, u"nothing doing"_s};

// Expected lines of one navigation. For example, the links page address with `allowed` gives two
// lines: the marked address, then "allow".
QStringList decision(const QString &address, const QStringList &steps)
{
    return QStringList{sparkles + address} + steps;
}

// The tests poll this title to know which page ended up loaded.
QString title(QQuickItem *page)
{
    return page->property("title").toString();
}

} // namespace

// Members are built in declaration order. The policy and the local pages are optional so that
// initTestCase can build them once the web host listens and its name is known.
class TestArticlePage : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    WebHostServer m_webHost{WebHostServer::builtCertificate(), WebHostServer::builtKey()};
    // The storyboard factory dereferences this, so no article may be instantiated before
    // initTestCase has emplaced it.
    std::optional<DeeplinkHandler> m_linkPolicy;
    std::optional<LocalPages> m_links;
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Every article and in-app browser is presented on this root, whose view is sized to the
    // 390x844 window.
    ViewController m_root;

    QString webHostPage(const QString &path) const
    {
        return u"https://"_s + m_webHost.host() + path;
    }

    // Presents an article page made by the storyboard, as the page host does.
    ArticleViewController *openArticle(const std::optional<QString> &urlString,
                                       const std::optional<QString> &fileName = std::nullopt)
    {
        // Going through the registered factory gives the article the shared link policy. A null
        // cast means the storyboard returned nothing or another class.
        auto *article = qobject_cast<ArticleViewController *>(
            Storyboard::main(&m_engine).instantiateViewController(u"ArticleViewController"_s));
        if (article == nullptr)
            return nullptr;
        // Either value may be an empty optional; the loads-nothing rows present an article with
        // neither set.
        article->setUrlString(urlString);
        article->setFileName(fileName);
        article->setModalPresentationStyle(ViewController::PresentationStyle::FullScreen);
        // Captures that must see the article's own load decision are started before this call, as
        // openLinksArticle does.
        m_root.present(article);
        return article;
    }

    // The page of links, to the app's web host and elsewhere, and the page they lead to.
    void addLinkPages()
    {
        const QString web = u"https://"_s + m_webHost.host();
        // In the template, %1 is the localhost /plain page, %2 puts the web host's name in a
        // query, and %3 prefixes the web-host paths.
        m_links->add(
            u"/links"_s,
            u"<html><title>links</title><body>"
            "<a id='away' href='%1'>away</a>"
            "<a id='awayBlank' target='_blank' href='%1'>away, new window</a>"
            "<a id='mentions' href='%1?next=%2'>mentions the web host</a>"
            "<a id='terms' href='%3/wellness/terms.php'>terms</a>"
            "<a id='other' href='%3/wellness/other.php'>other</a>"
            "<a id='otherBlank' target='_blank' href='%3/wellness/other.php'>other, new window</a>"
            "<a id='unknown' href='brisvale-unknown:page'>unknown scheme</a>"
            "</body></html>"_s
                .arg(m_links->address(u"localhost"_s, u"/plain"_s), m_webHost.host(), web)
                .toUtf8());
        // Where the away links lead; its title shows the navigation went through.
        m_links->add(u"/plain"_s, "<html><title>plain</title></html>");
    }

    // Opens the page of links at `address` as an article; its own load is one allowed decision.
    void openLinksArticle(const QString &address, ArticleViewController *&article)
    {
        // This capture holds only the opening load, so the caller's own capture sees just the
        // click.
        ConsoleCapture opening;
        article = openArticle(address);
        // QVERIFY returns from this helper only. That is why the article comes back through the
        // reference and the callers check currentTestFailed.
        QVERIFY(article != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(title(article->pageView()), u"links"_s, 20'000);
        // Exactly one decision for the page's own load: the marked address, then "allow".
        QCOMPARE(opening.lines(), decision(address, allowed));
    }

    // Turns an id into a CSS selector, so away becomes #away, and returns what PageScript's click
    // reports.
    static bool click(QQuickItem *page, const QString &id)
    {
        return PageScript(page).click(u"#"_s + id);
    }

    // Waits for `count` console lines, then a while longer, so that a second decision of the same
    // navigation would show.
    static QStringList settledLines(const ConsoleCapture &console, qsizetype count)
    {
        // A missing line shows in the comparison that follows.
        (void)QTest::qWaitFor([&] { return console.lines().size() >= count; }, 10'000);
        // The extra 400 ms lets a duplicate decision arrive. Without it, a second decision line
        // would go unseen and the decide-once rows would pass.
        QTest::qWait(400);
        return console.lines();
    }

public:
    // Before the application object, as WebEngine requires.
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    // The host must listen before its name feeds the policy and the link page addresses. The
    // registered lambda captures this and reads m_linkPolicy on each call.
    void initTestCase()
    {
        // A zero result fails the whole test case before anything depends on the host.
        QVERIFY(m_webHost.listen() != 0);
        m_linkPolicy.emplace(m_webHost.host());
        m_links.emplace();
        QVERIFY(m_links->isListening());
        addLinkPages();
        Storyboard::registerClass(u"ArticleViewController"_s,
                                  [this] { return new ArticleViewController(*m_linkPolicy); });
        m_engine.addImportPath(u"qrc:/"_s);
        m_root.setEngine(&m_engine);
        m_window.resize(390, 844);
        // Parenting and sizing the root's view in the window gives presented pages a real place on
        // screen for clicks.
        m_root.view()->setParentItem(m_window.contentItem());
        m_root.view()->setSize(QSizeF(390, 844));
        m_window.show();
        // Mouse clicks need the window to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Runs after every test function and every data row; a failing test can leave an article or a
    // browser presented.
    void cleanup()
    {
        if (m_root.presentedViewController() != nullptr)
            m_root.dismiss();
        QTRY_VERIFY(m_root.presentedViewController() == nullptr);
    }

    void loadsTheTermsPageThroughTheLinkPolicy()
    {
        ConsoleCapture console;
        // The query stays verbatim in the decision line that is compared below.
        const QString terms = webHostPage(u"/wellness/terms.php?lang=en&iOS"_s);
        ArticleViewController *article = openArticle(terms);
        QVERIFY(article != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(title(article->pageView()), u"Terms of Use"_s, 20'000);
        // A single decision shows the terms load was not decided twice.
        QCOMPARE(console.lines(), decision(terms, webHostAllowed));
        auto *scene = qobject_cast<ViewControllerScene *>(article->view());
        QVERIFY(scene != nullptr);
        QCOMPARE(scene->backgroundColor(), QColor(Qt::white));
    }

    void contextMenuOffersNothing()
    {
        ArticleViewController *article = openArticle(webHostPage(u"/wellness/terms.php"_s));
        QVERIFY(article != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(title(article->pageView()), u"Terms of Use"_s, 20'000);
        // Made after the page has loaded, so it records only the right-click.
        ContextMenuWatch watch(article->pageView());
        // The article slides up as it is presented, and a slow run may have its page before it
        // is in place: the click waits for the page's middle to be in the window.
        const QRectF window(QPointF(), m_window.size());
        QPointF centre;
        // The comma operator recomputes the page's centre in scene coordinates on each retry, then
        // checks that it lies inside the window.
        QTRY_VERIFY((centre = article->pageView()
                                  ->mapRectToScene(QRectF(QPointF(), article->pageView()->size()))
                                  .center(),
                     window.contains(centre)));
        QTest::mouseClick(&m_window, Qt::RightButton, {}, centre.toPoint());
        // One accepted request means the view's handlers answered it and no default menu shows. An
        // empty list means no request arrived; false means Chromium's menu would show.
        QTRY_COMPARE(watch.accepted, QList<bool>{true});
    }

    // Each row gives the link id to click, the exact console lines the click must produce, and the
    // title the page ends with; stopped navigations stay on "links".
    void decidesEveryLinkOnce_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("titleAfter");

        const QString away = m_links->address(u"localhost"_s, u"/plain"_s);
        const QString other = webHostPage(u"/wellness/other.php"_s);
        // away and awayBlank lead to the same address, and the new-window link is decided like a
        // plain link and loads in the same page.
        QTest::newRow("another host") << u"away"_s << decision(away, allowed) << u"plain"_s;
        QTest::newRow("another host, new window")
            << u"awayBlank"_s << decision(away, allowed) << u"plain"_s;
        // The query only names the web host, yet the expected lines are the web-host steps ending
        // in "cancel".
        QTest::newRow("another host mentioning the web host")
            << u"mentions"_s << decision(away + u"?next="_s + m_webHost.host(), webHostCancelled)
            << u"links"_s;
        QTest::newRow("the web host's terms")
            << u"terms"_s << decision(webHostPage(u"/wellness/terms.php"_s), webHostAllowed)
            << u"Terms of Use"_s;
        QTest::newRow("another page of the web host")
            << u"other"_s << decision(other, webHostCancelled) << u"links"_s;
        QTest::newRow("another page of the web host, new window")
            << u"otherBlank"_s << decision(other, webHostCancelled) << u"links"_s;
        // Chromium would hand such an address to the desktop without asking; the page view
        // refuses it outright.
        QTest::newRow("a scheme Chromium does not know")
            << u"unknown"_s << QStringList() << u"links"_s;
    }

    void decidesEveryLinkOnce()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, lines);
        QFETCH(QString, titleAfter);
        ArticleViewController *article = nullptr;
        openLinksArticle(m_links->address(u"127.0.0.1"_s, u"/links"_s), article);
        // A failure inside openLinksArticle only left that helper, so the test stops here.
        if (QTest::currentTestFailed())
            return;

        // Started after the opening, so only the click's lines are compared.
        ConsoleCapture console;
        QVERIFY(click(article->pageView(), link));
        // The unknown-scheme row expects zero lines, so settledLines returns after its 400 ms
        // pause. Any decision line at all then fails the comparison.
        QCOMPARE(settledLines(console, lines.size()), lines);
        QTRY_COMPARE_WITH_TIMEOUT(title(article->pageView()), titleAfter, 20'000);
        // No link, not even the new-window ones, presents anything over the article.
        QVERIFY(article->presentedViewController() == nullptr);
    }

    // In a sources article, each of these links goes to the in-app browser instead of being
    // decided. The test expects one "shown externally" line, a browser presented on the target,
    // and the article still at its own address.
    void sendsTheLinksOfASourcesArticleToTheBrowser_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");

        const QString away = m_links->address(u"localhost"_s, u"/plain"_s);
        QTest::newRow("another host") << u"away"_s << away;
        QTest::newRow("another host, new window") << u"awayBlank"_s << away;
        QTest::newRow("the web host's terms")
            << u"terms"_s << webHostPage(u"/wellness/terms.php"_s);
        QTest::newRow("another page of the web host")
            << u"other"_s << webHostPage(u"/wellness/other.php"_s);
    }

    void sendsTheLinksOfASourcesArticleToTheBrowser()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        // The ?sources query is part of the article's own address.
        const QString article = m_links->address(u"127.0.0.1"_s, u"/links?sources"_s);
        ArticleViewController *page = nullptr;
        openLinksArticle(article, page);
        if (QTest::currentTestFailed())
            return;

        ConsoleCapture console;
        QVERIFY(click(page->pageView(), link));
        const QStringList expected{u"url shown externally:  "_s + target};
        QCOMPARE(settledLines(console, expected.size()), expected);
        auto *browser = qobject_cast<InAppBrowserController *>(page->presentedViewController());
        QVERIFY(browser != nullptr);
        QCOMPARE(browser->address(), QUrl(target));
        QCOMPARE(page->pageView()->property("url").toUrl(), QUrl(article));
        // Dismissing the browser here leaves only the article for cleanup.
        page->dismiss();
        QTRY_VERIFY(page->presentedViewController() == nullptr);
    }

    void loadsAPageOfTheResources()
    {
        ConsoleCapture console;
        // With a file name and no address, the resource loads from qrc. For example, "article" is
        // decided as qrc:/resources/article.html.
        ArticleViewController *article = openArticle(std::nullopt, u"article"_s);
        QVERIFY(article != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(title(article->pageView()), u"Article"_s, 20'000);
        QCOMPARE(console.lines(), decision(u"qrc:/resources/article.html"_s, allowed));
    }

    // An absent, empty, scheme-less or malformed address, or a resource that does not exist. None
    // of them may load anything or log a decision, and the article must still close.
    void loadsNothingWithoutAnAddressAndStillCloses_data()
    {
        QTest::addColumn<std::optional<QString>>("urlString");
        QTest::addColumn<std::optional<QString>>("fileName");

        QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("empty address")
            << std::optional<QString>(QString()) << std::optional<QString>();
        QTest::newRow("address without a scheme")
            << std::optional<QString>(u"example.com/terms"_s) << std::optional<QString>();
        QTest::newRow("a space in the host")
            << std::optional<QString>(u"http://exa mple.com/"_s) << std::optional<QString>();
        QTest::newRow("missing resource")
            << std::optional<QString>() << std::optional<QString>(u"missing-article"_s);
    }

    void loadsNothingWithoutAnAddressAndStillCloses()
    {
        QFETCH(std::optional<QString>, urlString);
        QFETCH(std::optional<QString>, fileName);
        ConsoleCapture console;
        // QPointer becomes null once the article is destroyed, which the end of the test waits
        // for.
        QPointer<ArticleViewController> article = openArticle(urlString, fileName);
        QVERIFY(article != nullptr);
        // Gives a load time to start; an empty url and no console line after 400 ms show that none
        // did.
        QTest::qWait(400);
        QCOMPARE(article->pageView()->property("url").toUrl(), QUrl());
        QCOMPARE(console.lines(), QStringList());

        // The article's own close action must end the presentation and delete the article.
        article->sendAction(u"close:"_s);
        QTRY_VERIFY(m_root.presentedViewController() == nullptr);
        QTRY_VERIFY(article.isNull());
    }

    // Each row gives the text passed to presentInAppBrowser, the lines it logs, and the expected
    // page title, which is empty when no browser may appear. Only http and https with a host are
    // shown. Other schemes and text without a scheme log a refusal; empty text and the two
    // malformed addresses are refused without any line.
    void showsOnlyWebAddressesInTheBrowser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("pageTitle");

        const QString terms = webHostPage(u"/wellness/terms.php"_s);
        const QString plain = m_links->address(u"127.0.0.1"_s, u"/plain"_s);
        const QString refused = u"url not shown externally, not a web address:  "_s;
        QTest::newRow("https") << terms << QStringList{u"url shown externally:  "_s + terms}
                               << u"Terms of Use"_s;
        QTest::newRow("http") << plain << QStringList{u"url shown externally:  "_s + plain}
                              << u"plain"_s;
        QTest::newRow("file") << u"file:///etc/hostname"_s
                              << QStringList{refused + u"file:///etc/hostname"_s} << QString();
        QTest::newRow("script") << u"javascript:alert(1)"_s
                                << QStringList{refused + u"javascript:alert(1)"_s} << QString();
        QTest::newRow("no scheme")
            << u"example.com/terms"_s << QStringList{refused + u"example.com/terms"_s} << QString();
        QTest::newRow("http without a host")
            << u"http:/terms"_s << QStringList{refused + u"http:/terms"_s} << QString();
        QTest::newRow("empty") << QString() << QStringList() << QString();
        QTest::newRow("a space in the host")
            << u"http://exa mple.com/"_s << QStringList() << QString();
        QTest::newRow("a bad percent sequence")
            << u"https://example.com/%zz"_s << QStringList() << QString();
    }

    void showsOnlyWebAddressesInTheBrowser()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(QString, pageTitle);
        ConsoleCapture console;
        presentInAppBrowser(m_root, text);
        QCOMPARE(console.lines(), lines);
        auto *browser = qobject_cast<InAppBrowserController *>(m_root.presentedViewController());
        // A browser is presented exactly when the row names a title.
        QCOMPARE(browser != nullptr, !pageTitle.isEmpty());
        if (browser == nullptr)
            return;
        auto *page = browser->view()->findChild<QQuickItem *>(u"pageView"_s);
        QVERIFY(page != nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(title(page), pageTitle, 20'000);
        // Both the loaded url and the address label keep the text exactly as given.
        QCOMPARE(page->property("url").toUrl(), QUrl(text));
        auto *address = browser->view()->findChild<QQuickItem *>(u"addressLabel"_s);
        QVERIFY(address != nullptr);
        QCOMPARE(address->property("text").toString(), text);

        // "done:" closes the browser, which must leave the root presenting nothing.
        browser->sendAction(u"done:"_s);
        QTRY_VERIFY(m_root.presentedViewController() == nullptr);
    }

    // Two requests while the first browser is shown: both log. The second is refused with the
    // already-presenting line, and the root keeps the first browser.
    void keepsTheBrowserShownWhenASecondAsks()
    {
        const QString terms = webHostPage(u"/wellness/terms.php"_s);
        ConsoleCapture console;
        presentInAppBrowser(m_root, terms);
        auto *first = qobject_cast<InAppBrowserController *>(m_root.presentedViewController());
        QVERIFY(first != nullptr);
        presentInAppBrowser(m_root, terms);
        QCOMPARE(
            console.lines(),
            (QStringList{u"url shown externally:  "_s + terms, u"url shown externally:  "_s + terms,
                         u"Attempt to present InAppBrowserController on ViewController, "
                         "which is already presenting"_s}));
        QCOMPARE(m_root.presentedViewController(), first);
        // The refused browser does not linger beside the shown one.
        QTRY_COMPARE(m_root.findChildren<InAppBrowserController *>().size(), 1);
    }
};

// QTEST_MAIN calls initMain before it builds the application object.
QTEST_MAIN(TestArticlePage)
#include "tst_articlepage.moc"
