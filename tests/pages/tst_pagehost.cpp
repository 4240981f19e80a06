#include "AppInfo.h"
#include "BrisvaleConfig.h"
#include "Documents.h"
#include "Haptics.h"
#include "PercentEncoding.h"
#include "PreferencesViewController.h"
#include "ScreenFixture.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "UserDefaults.h"
#include "ViewControllerHost.h"

#include "WebPagesSetup.h"
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;

namespace {

const QString webAddress = u"http://"_s + QString::fromUtf8(BrisvaleConfig::webHost);

bool containsInOrder(const QStringList &lines, const QStringList &expected)
{
    qsizetype from = 0;
    for (const QString &line : expected) {
        from = lines.indexOf(line, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

} // namespace

class TestPageHost : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    std::unique_ptr<ScreenFixture> m_fixture;

    PreferencesViewController *host(const QString &name) const
    {
        auto *representable = qobject_cast<ViewControllerHost *>(m_fixture->find(name));
        return representable != nullptr
                   ? qobject_cast<PreferencesViewController *>(representable->viewController())
                   : nullptr;
    }

    // Shows a page by its flag and waits until the page file has loaded in it.
    PreferencesViewController *show(const char *flag, const QString &name)
    {
        m_fixture->root()->setProperty(flag, true);
        PreferencesViewController *shown = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                shown = host(name);
                return shown != nullptr && shown->webView() != nullptr &&
                       shown->webView()->property("url").toUrl().isLocalFile() &&
                       !shown->webView()->property("loading").toBool() &&
                       shown->webView()->property("title").toString() == u"Brisvale"_s;
            },
            20'000);
        return loaded ? shown : nullptr;
    }

    // Runs `script` in the page, as the page's own code would.
    static void inPage(PreferencesViewController *page, const QString &script)
    {
        QMetaObject::invokeMethod(page->webView(), "runJavaScript", Q_ARG(QString, script));
    }

    static void click(PreferencesViewController *page, const QString &selector)
    {
        inPage(page, u"document.querySelector('%1').click()"_s.arg(selector));
    }

public:
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<ScreenFixture>(
            QUrl(u"qrc:/Brisvale/PageScenes/scenes/PageHostScene.qml"_s));
        QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->errors()));
    }

    void cleanup()
    {
        m_fixture->root()->setProperty("onboardingShown", false);
        m_fixture->root()->setProperty("preferencesShown", false);
        QTRY_VERIFY(host(u"onboardingHost"_s) == nullptr && host(u"preferencesHost"_s) == nullptr);
        UserDefaults::standard().remove(u"onboardPrefs"_s);
        UserDefaults::standard().remove(u"userPersonaFromOnboarding"_s);
    }

    void onboardingLoadsThePageFileWithoutCloseControls()
    {
        ConsoleCapture console;
        PreferencesViewController *page = show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        QVERIFY(!page->closeImg()->isVisible());
        QVERIFY(!page->closeBtn()->isVisible());

        const QString file =
            QUrl::fromLocalFile(Documents::dataLocation() + u"/Resources/onboarding.html"_s)
                .toString(QUrl::FullyEncoded);
        const QString address = file + u"?"_s +
                                QString::fromLatin1(PercentEncoding::encodedForQuery(
                                    AppInfo::current().webQueryString())) +
                                u"&pageType=onboarding"_s;
        const QStringList lines = console.lines();
        QVERIFY2(
            containsInOrder(lines, {u"url to send 2:  "_s + address, u"filename:  onboarding"_s,
                                    u"local file path:  "_s + file, u"context:  "_s}),
            qPrintable(lines.join(u'\n')));
        // The page file is the first navigation, and the bridge lets it load.
        QVERIFY(lines.contains(u"\u2728"_s + address));
        QVERIFY(lines.contains(u"javascript:nightModeSwitch(2)"_s));
        QVERIFY(lines.contains(u"injecting js - javascript:nightModeSwitch(2)"_s));

        // The viewport user script has added its element to the page's head.
        inPage(page, u"document.title = document.head.querySelector('meta[name=viewport]')"
                     u".content"_s);
        QTRY_COMPARE(page->webView()->property("title").toString(),
                     u"width=device-width, initial-scale=1.0, maximum-scale=1.0, "
                     u"user-scalable=no"_s);
    }

    void onboardingWalkedByItsOwnControlsStoresTheAnswersAndCloses()
    {
        HapticsRecorder haptics;
        PreferencesViewController *page = show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        click(page, u"#startBtn"_s);
        click(page, u"[data-answer=portraits]"_s);
        QTRY_COMPARE(haptics.calls(), QStringList{u"playSystemSound(1519)"_s});
        click(page, u"#subjectNext"_s);
        click(page, u"[data-answer=printing]"_s);
        QTRY_COMPARE(haptics.calls().size(), 2);
        click(page, u"#purposeNext"_s);
        click(page, u"#launchScreenBtn"_s);
        click(page, u"#finishBtn"_s);

        QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
        QCOMPARE(UserDefaults::standard().string(u"onboardPrefs"_s),
                 u"%7B%22subject%22%3A%22portraits%22%2C%22purpose%22%3A%22printing%22%7D"_s);
        QCOMPARE(UserDefaults::standard().string(u"userPersonaFromOnboarding"_s),
                 u"{\"subject\":\"portraits\",\"purpose\":\"printing\"}"_s);
    }

    void skipWithBadDataClosesAndStoresNothing()
    {
        PreferencesViewController *page = show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        inPage(page, u"location.href = '%1/skip/not-json'"_s.arg(webAddress));
        QTRY_VERIFY(!m_fixture->root()->property("onboardingShown").toBool());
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

    void hostileAddressesGetOneAnswerEach()
    {
        QFETCH(QString, tail);
        PreferencesViewController *page = show("onboardingShown", u"onboardingHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        inPage(page, u"location.href = '%1%2'"_s.arg(webAddress, tail));
        QTRY_VERIFY(console.lines().contains(u"invalid Response"_s));
        // The page stays and still answers.
        inPage(page, u"document.title = 'still here'"_s);
        QTRY_COMPARE(page->webView()->property("title").toString(), u"still here"_s);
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
        PreferencesViewController *page = show("onboardingShown", u"onboardingHost"_s);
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

    void preferencesPageShowsItsCloseButtonAndCloses()
    {
        ConsoleCapture console;
        PreferencesViewController *page = show("preferencesShown", u"preferencesHost"_s);
        QVERIFY(page);
        QVERIFY(page->closeImg()->isVisible());
        QVERIFY(page->closeBtn()->isVisible());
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
        PreferencesViewController *page = show("preferencesShown", u"preferencesHost"_s);
        QVERIFY(page);
        ConsoleCapture console;
        page->injectJavaScript(u"nightModeSwitch(1)"_s);
        page->injectJavaScript(script);
        QTRY_VERIFY(console.lines().contains(report));
        QCOMPARE(console.lines().filter(u"js exception: "_s), QStringList{report});
        QCOMPARE(console.lines().first(), u"injecting js - nightModeSwitch(1)"_s);
    }
};

QTEST_MAIN(TestPageHost)
#include "tst_pagehost.moc"
