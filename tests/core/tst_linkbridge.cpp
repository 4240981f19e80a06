/*
 * Tests decideLinkNavigation, which turns a navigation request's address into a list of
 * LinkBridgeSteps plus one allow or cancel policy. It also tests carryOutLinkDecision, which
 * performs those steps against a LinkBridgeHost and a UserDefaults store and then delivers the
 * policy. describe turns steps into strings, so each expected row reads as the prints, stores and
 * host calls in order. The hosts and readings are fixed values shared by every row. The hostile
 * rows check that whatever gets stored can be read back by a fresh store and by the onboarding
 * check.
 */
#include "Haptics.h"
#include "LinkBridge.h"
#include "PercentEncoding.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>

// Needed so NavigationActionPolicy can be a QTest data column and a QCOMPARE operand.
Q_DECLARE_METATYPE(NavigationActionPolicy)

namespace {

// Four hosts given to every decision. The rows show the first as the page host, the second serving
// the Apple and Google sign-up links, the third whose https root is cancelled silently, and the
// fourth serving a privacy page.
const LinkBridgeHosts hosts{
    QStringLiteral("pages.example.test:8766"), QStringLiteral("signup.example.test"),
    QStringLiteral("blocked.example.test:444"), QStringLiteral("privacy.example.test")};
const QString web = QStringLiteral("http://pages.example.test:8766");
// Appended verbatim after "?" to the terms and privacy article addresses.
const QString query = QStringLiteral("appname=Bris%20vale&lang=en&iOS");

// The first reading reports connectivity and the second supplies the query. The offline rows pass
// false.
LinkBridgeReadings readings(bool connected)
{
    return {[connected] { return connected; }, [] { return query; }};
}

// One text per step kind. It uses the step's text, its value or both, as that kind carries them; a
// store shows as key = value.
QString describe(const LinkBridgeStep &step)
{
    using Kind = LinkBridgeStep::Kind;
    switch (step.kind) {
    case Kind::print:
        return QStringLiteral("print ") + step.text;
    case Kind::storeText:
        return QStringLiteral("store ") + step.text + QStringLiteral(" = ") + step.value;
    case Kind::dismiss:
        return QStringLiteral("dismiss");
    case Kind::playSystemSound:
        return QStringLiteral("sound ") + step.value;
    case Kind::presentArticle:
        return QStringLiteral("article ") + step.text;
    case Kind::showOfflineAlert:
        return QStringLiteral("offline alert");
    case Kind::presentInAppBrowser:
        return QStringLiteral("browser ") + step.text;
    case Kind::startSignInWithApple:
        return QStringLiteral("Apple sign-in");
    case Kind::startSignInWithGoogle:
        return QStringLiteral("Google sign-in");
    }
    // Reached only for a kind value outside the listed cases.
    return {};
}

QStringList describe(const QList<LinkBridgeStep> &steps)
{
    QStringList lines;
    for (const LinkBridgeStep &step : steps)
        lines.append(describe(step));
    return lines;
}

// Every row of decidesEveryLink expects this print as its first step.
QStringList opening(const QString &address)
{
    return {QStringLiteral("print \u2728") + address};
}

// Both deeplink prints end in "@@@@". For the preference links they come after the store steps
// rather than right after the opening.
QStringList deeplinkLines(const QString &address)
{
    return {QStringLiteral("print deeplink clicked description: ") + address +
                QStringLiteral("@@@@"),
            QStringLiteral("print deeplink clicked absolute String: ") + address +
                QStringLiteral("@@@@")};
}

// Stores the decoded data under both keys and then prints the saved line. When decoding fails, the
// stored text is empty.
QStringList storedBothKeys(const QString &decoded, const QString &savedLine)
{
    return {QStringLiteral("store userPersonaFromOnboarding = ") + decoded,
            QStringLiteral("store onboardPrefs = ") + decoded,
            QStringLiteral("print ") + savedLine};
}

// The steps of an address that none of the early steps touch.
QStringList plain(const QString &address, const QStringList &after)
{
    // Whatever the row adds comes after both deeplink lines.
    return opening(address) + deeplinkLines(address) + after;
}

// Records what the page host is asked to do, in order, with the decision among them.
class RecordingHost final : public LinkBridgeHost {
public:
    // carriesOutStepsBeforeTheOneAnswer also appends "answer" here, so this one list shows the
    // order of host calls and the answer.
    QStringList calls;
    void dismissAnimated() override { calls.append(QStringLiteral("dismiss")); }
    void presentArticle(const QString &urlString) override
    {
        calls.append(QStringLiteral("article ") + urlString);
    }
    void showOfflineAlert() override { calls.append(QStringLiteral("offline alert")); }
    void presentInAppBrowser(const QString &address) override
    {
        calls.append(QStringLiteral("browser ") + address);
    }
    void startSignInWithApple() override { calls.append(QStringLiteral("Apple sign-in")); }
    void startSignInWithGoogle() override { calls.append(QStringLiteral("Google sign-in")); }
};

} // namespace

class TestLinkBridge : public QObject {
    Q_OBJECT

private slots:
    void decidesEveryLink_data();
    void decidesEveryLink();
    void readsNoPathWordInThePageFile_data();
    void readsNoPathWordInThePageFile();
    void requestWithoutAddressIsCancelledSilently();
    void carriesOutStepsBeforeTheOneAnswer();
    void hostileDataStoresOnlyWhatReadsBack_data();
    void hostileDataStoresOnlyWhatReadsBack();
};

void TestLinkBridge::decidesEveryLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<NavigationActionPolicy>("policy");
    const auto allow = NavigationActionPolicy::allow;
    const auto cancel = NavigationActionPolicy::cancel;
    const QString saved = QStringLiteral(" parameters can be saved");

    // A preference object is stored decoded under both keys before the deeplink prints. Then
    // onboardPrefs is stored again in its encoded form, and the page is dismissed.
    QString a = web + QStringLiteral("/changePref/%7B%22goal%22%3A%22prints%22%7D");
    QTest::newRow("preferences as a JSON object")
        << a << true
        << opening(a) + storedBothKeys(QStringLiteral("{\"goal\":\"prints\"}"), saved) +
               deeplinkLines(a) +
               QStringList{QStringLiteral("store onboardPrefs = %7B%22goal%22%3A%22prints%22%7D"),
                           QStringLiteral("dismiss")}
        << cancel;
    // A JSON array is stored as it decodes. It then fails as an object ("bad json", "invalid
    // Response"), and the page stays open.
    a = web + QStringLiteral("/changePref/%5B1%5D");
    QTest::newRow("preferences that are no object")
        << a << true
        << opening(a) + storedBothKeys(QStringLiteral("[1]"), saved) + deeplinkLines(a) +
               QStringList{QStringLiteral("print bad json"),
                           QStringLiteral("print invalid Response")}
        << cancel;
    // The broken sequence leaves the decoded text empty, and only "invalid Response" follows.
    a = web + QStringLiteral("/changePref/%E0%A4%A");
    QTest::newRow("preferences with a broken percent sequence")
        << a << true
        << opening(a) + storedBothKeys(QString(), saved) + deeplinkLines(a) +
               QStringList{QStringLiteral("print invalid Response")}
        << cancel;
    // The stored text is whole, yet the later parse reports an unterminated string, so a slash
    // inside the data cuts what that parse sees.
    a = web + QStringLiteral("/changePref/%7B%22a%22%3A%22x/y%22%7D");
    QTest::newRow("preferences holding a slash")
        << a << true
        << opening(a) + storedBothKeys(QStringLiteral("{\"a\":\"x/y\"}"), saved) +
               deeplinkLines(a) +
               QStringList{QStringLiteral("print unterminated string"),
                           QStringLiteral("print invalid Response")}
        << cancel;
    // With no data after the word, the empty text is stored and the link then falls through to the
    // in-app browser.
    a = web + QStringLiteral("/changePref/");
    QTest::newRow("preferences link without data")
        << a << true
        << opening(a) + storedBothKeys(QString(), saved) + deeplinkLines(a) +
               QStringList{QStringLiteral("browser ") + a}
        << cancel;
    // The only preference row that allows: the saved line gains a '2', and dismissal comes before
    // the deeplink prints.
    a = web + QStringLiteral("/changePrefFromChat/%7B%7D");
    QTest::newRow("preferences from the chat page")
        << a << true
        << opening(a) + storedBothKeys(QStringLiteral("{}"), saved + QLatin1Char('2')) +
               QStringList{QStringLiteral("dismiss")} + deeplinkLines(a)
        << allow;
    // plan and goals store the encoded segment unchanged and dismiss.
    a = web + QStringLiteral("/plan/%7B%7D");
    QTest::newRow("plan") << a << true
                          << plain(a, {QStringLiteral("store onboardPrefs = %7B%7D"),
                                       QStringLiteral("dismiss")})
                          << cancel;
    a = web + QStringLiteral("/goals/%7B%7D");
    QTest::newRow("goals") << a << true
                           << plain(a, {QStringLiteral("store onboardPrefs = %7B%7D"),
                                        QStringLiteral("dismiss")})
                           << cancel;

    a = web + QStringLiteral("/skip/%7B%22step%22%3A2%7D");
    QTest::newRow("skip with answers")
        << a << true
        << plain(a, {QStringLiteral("store onboardPrefs = %7B%22step%22%3A2%7D"),
                     QStringLiteral("dismiss")})
        << cancel;
    // Data that is not JSON prints "illegal value", stores nothing and still dismisses.
    a = web + QStringLiteral("/skip/nothing");
    QTest::newRow("skip with bad data")
        << a << true << plain(a, {QStringLiteral("print illegal value"), QStringLiteral("dismiss")})
        << cancel;
    // Data that fails to decode is dropped without a print, and the page is still dismissed.
    a = web + QStringLiteral("/skip/%ZZ");
    QTest::newRow("skip with undecodable data")
        << a << true << plain(a, {QStringLiteral("dismiss")}) << cancel;
    a = web + QStringLiteral("/Skip/%7B%7D");
    // "/Skip" matches no word, so the view is allowed to load it.
    QTest::newRow("words are case-sensitive") << a << true << plain(a, {}) << allow;
    a = web + QStringLiteral("/onboarding/x");
    // The onboarding word cancels with no step beyond the common prints.
    QTest::newRow("onboarding word") << a << true << plain(a, {}) << cancel;
    a = web + QStringLiteral("/follow/%5B%5D");
    // follow parses its data; an array is reported as bad and nothing is stored.
    QTest::newRow("follow parses and drops")
        << a << true << plain(a, {QStringLiteral("print bad json")}) << cancel;

    a = web + QStringLiteral("/vibrate");
    // Only the exact path "/vibrate" plays the sound.
    QTest::newRow("tap feedback") << a << true << plain(a, {QStringLiteral("sound 1519")})
                                  << cancel;
    a = web + QStringLiteral("/vibrate/");
    // A trailing slash, a query or an uppercase scheme stops the match, and the address opens in
    // the in-app browser instead.
    QTest::newRow("tap feedback with a slash")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
    a = web + QStringLiteral("/vibrate?x=1");
    QTest::newRow("tap feedback with a query")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
    a = QStringLiteral("HTTP://pages.example.test:8766/vibrate");
    QTest::newRow("scheme compared exactly")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;

    // Terms and privacy open as https articles on the page host under /wellness/, carrying the
    // readings' query. When offline, an alert is shown instead.
    const QString termsPage = QStringLiteral("article https://pages.example.test:8766/wellness/"
                                             "terms.php?") +
                              query;
    const QString privacyPage = QStringLiteral("article https://pages.example.test:8766/wellness/"
                                               "privacy.php?") +
                                query;
    a = web + QStringLiteral("/terms");
    QTest::newRow("terms online") << a << true << plain(a, {termsPage}) << cancel;
    QTest::newRow("terms offline")
        << a << false << plain(a, {QStringLiteral("offline alert")}) << cancel;
    // All three addresses lead to the same privacy article.
    const QStringList privacyLinks{web + QStringLiteral("/privacy"),
                                   QStringLiteral("http://privacy.example.test/privacy.php"),
                                   web + QStringLiteral("/wellness/privacy.php")};
    for (const QString &link : privacyLinks) {
        QTest::addRow("privacy online: %s", qPrintable(link))
            << link << true << plain(link, {privacyPage}) << cancel;
        QTest::addRow("privacy offline: %s", qPrintable(link))
            << link << false << plain(link, {QStringLiteral("offline alert")}) << cancel;
    }
    // rate the app and refresh cancel with nothing beyond the common prints.
    a = web + QStringLiteral("/ratetheapp");
    QTest::newRow("rate the app") << a << true << plain(a, {}) << cancel;
    a = web + QStringLiteral("/refresh");
    QTest::newRow("refresh") << a << true << plain(a, {}) << cancel;
    // Each sign-up path on the second host starts its matching sign-in.
    a = QStringLiteral("http://signup.example.test/appleSignup");
    QTest::newRow("Apple sign-up")
        << a << true << plain(a, {QStringLiteral("Apple sign-in")}) << cancel;
    a = QStringLiteral("http://signup.example.test/googleSignup");
    QTest::newRow("Google sign-up")
        << a << true << plain(a, {QStringLiteral("Google sign-in")}) << cancel;
    a = QStringLiteral("https://blocked.example.test:444/");
    // The https root of the third host is cancelled silently, while its http form opens in the
    // browser like any unmatched address.
    QTest::newRow("blocked root") << a << true << plain(a, {}) << cancel;
    a = QStringLiteral("http://blocked.example.test:444/");
    QTest::newRow("blocked host over http is only short")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
    a = QStringLiteral("about:blank");
    // about:blank is cancelled with no further step.
    QTest::newRow("about:blank") << a << true << plain(a, {}) << cancel;

    a = QStringLiteral("https://example.org");
    // Outside addresses with no path or a single segment open in the browser. From two segments
    // on, the view is allowed to load them.
    QTest::newRow("outside, no path")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
    a = QStringLiteral("https://example.org/news");
    QTest::newRow("outside, one segment")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
    a = QStringLiteral("https://example.org/news/today");
    QTest::newRow("outside, two segments") << a << true << plain(a, {}) << allow;
    a = QStringLiteral("file:///usr/share/brisvale/pages/onboarding.html?pageType=onboarding&lang="
                       "iw&appname=Bris%20vale");
    // The page file itself is allowed, whatever its query holds.
    QTest::newRow("the page file itself") << a << true << plain(a, {}) << allow;
    a = QStringLiteral("mailto:someone@example.org");
    QTest::newRow("no web address")
        << a << true << plain(a, {QStringLiteral("browser ") + a}) << cancel;
}

void TestLinkBridge::decidesEveryLink()
{
    QFETCH(QString, address);
    QFETCH(bool, connected);
    QFETCH(QStringList, steps);
    QFETCH(NavigationActionPolicy, policy);

    // The steps are compared as their described strings and the policy separately, so a wrong step
    // order fails even when the policy matches.
    const LinkBridgeDecision decision = decideLinkNavigation(address, hosts, readings(connected));

    QCOMPARE(describe(decision.steps), steps);
    QCOMPARE(decision.policy, policy);
}

// The readings' pageFile names the page's own file. When the address is that file, bare or with a
// query or fragment, the words in its folder path (skip, onboarding) are not read. Other addresses
// must be decided as if no page file were known.
void TestLinkBridge::readsNoPathWordInThePageFile_data()
{
    QTest::addColumn<QString>("pageFile");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ownFile");

    const QString underSkip =
        QStringLiteral("file:///home/skip/.local/share/Brisvale/Resources/onboarding.html");
    const QString underOnboarding =
        QStringLiteral("file:///home/onboarding/.local/share/Brisvale/Resources/onboarding.html");
    QTest::newRow("own file under a folder named skip, with its query")
        << underSkip << underSkip + QStringLiteral("?lang=en&pageType=onboarding") << true;
    QTest::newRow("own file under a folder named onboarding, with its query")
        << underOnboarding << underOnboarding + QStringLiteral("?lang=en&pageType=onboarding")
        << true;
    QTest::newRow("own file with a fragment")
        << underSkip << underSkip + QStringLiteral("#subject") << true;
    QTest::newRow("own file bare") << underSkip << underSkip << true;
    // A path with a single segment holds no word to read, and it is still allowed.
    QTest::newRow("own file too short for a word")
        << QStringLiteral("file:///onboarding.html")
        << QStringLiteral("file:///onboarding.html?pageType=onboarding") << true;
    // Every other address is read as before, its word included.
    QTest::newRow("another file beside it")
        << underSkip
        << QStringLiteral("file:///home/skip/.local/share/Brisvale/Resources/other.html") << false;
    QTest::newRow("a longer name starting with the own file's")
        << underSkip << underSkip + QStringLiteral("x?lang=en") << false;
    QTest::newRow("the web host's skip link")
        << underSkip << web + QStringLiteral("/skip/%7B%7D") << false;
    QTest::newRow("no own file known")
        << QString() << underSkip + QStringLiteral("?lang=en") << false;
}

void TestLinkBridge::readsNoPathWordInThePageFile()
{
    QFETCH(QString, pageFile);
    QFETCH(QString, address);
    QFETCH(bool, ownFile);

    LinkBridgeReadings withFile = readings(true);
    // Only pageFile differs from the readings used for the comparison decision.
    withFile.pageFile = pageFile;
    const LinkBridgeDecision decision = decideLinkNavigation(address, hosts, withFile);

    if (ownFile) {
        QCOMPARE(describe(decision.steps), plain(address, {}));
        QCOMPARE(decision.policy, NavigationActionPolicy::allow);
    } else {
        // The same address decided without a page file is the reference these rows must match.
        const LinkBridgeDecision unchanged = decideLinkNavigation(address, hosts, readings(true));
        QCOMPARE(describe(decision.steps), describe(unchanged.steps));
        QCOMPARE(decision.policy, unchanged.policy);
        // The word was read: each of these closes the page.
        QVERIFY(describe(decision.steps).contains(QStringLiteral("dismiss")));
    }
}

void TestLinkBridge::requestWithoutAddressIsCancelledSilently()
{
    // A request with no address gets no steps at all, not even the opening print, and is
    // cancelled.
    const LinkBridgeDecision decision = decideLinkNavigation(std::nullopt, hosts, readings(true));
    QVERIFY(decision.steps.isEmpty());
    QCOMPARE(decision.policy, NavigationActionPolicy::cancel);
}

void TestLinkBridge::carriesOutStepsBeforeTheOneAnswer()
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("UserDefaults.dat")));
    RecordingHost host;
    HapticsRecorder haptics;
    ConsoleCapture console;

    const QString address = web + QStringLiteral("/changePref/%7B%7D");
    const LinkBridgeDecision decision = decideLinkNavigation(address, hosts, readings(true));
    QList<NavigationActionPolicy> answers;
    // The answer callback appends to the host's list, so the host calls and the answer share one
    // order.
    carryOutLinkDecision(decision, host, defaults, [&](NavigationActionPolicy answer) {
        answers.append(answer);
        host.calls.append(QStringLiteral("answer"));
    });

    // The answer comes exactly once and after every host call.
    QCOMPARE(answers, QList<NavigationActionPolicy>{NavigationActionPolicy::cancel});
    QCOMPARE(host.calls, (QStringList{QStringLiteral("dismiss"), QStringLiteral("answer")}));
    // The row stores "{}" under onboardPrefs first and later stores the encoded "%7B%7D" under it
    // again. The later store wins, while userPersonaFromOnboarding keeps the decoded "{}".
    QCOMPARE(defaults.string(QStringLiteral("onboardPrefs")), QStringLiteral("%7B%7D"));
    QCOMPARE(defaults.string(QStringLiteral("userPersonaFromOnboarding")), QStringLiteral("{}"));
    // Only print steps reach the console; stores and the dismissal leave no line.
    QCOMPARE(console.lines(), (QStringList{QStringLiteral("\u2728") + address,
                                           QStringLiteral(" parameters can be saved"),
                                           QStringLiteral("deeplink clicked description: ") +
                                               address + QStringLiteral("@@@@"),
                                           QStringLiteral("deeplink clicked absolute String: ") +
                                               address + QStringLiteral("@@@@")}));

    // The sound waits for the main queue, after the answer.
    const LinkBridgeDecision vibrate =
        decideLinkNavigation(web + QStringLiteral("/vibrate"), hosts, readings(true));
    carryOutLinkDecision(vibrate, host, defaults, [&](NavigationActionPolicy answer) {
        answers.append(answer);
        // The answer is given before the sound is played, so no haptic call may be recorded yet.
        QVERIFY(haptics.calls().isEmpty());
    });
    QCOMPARE(answers.size(), 2);
    // QTRY runs the event loop until the queued sound arrives.
    QTRY_COMPARE(haptics.calls(), QStringList{QStringLiteral("playSystemSound(1519)")});
}

void TestLinkBridge::hostileDataStoresOnlyWhatReadsBack_data()
{
    QTest::addColumn<QString>("address");
    // closes means a dismissal reaches the host. onboardingDone means the stored onboardPrefs
    // decodes to a JSON dictionary.
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("onboardingDone");

    const QString prefs = web + QStringLiteral("/changePref/");
    // Long but valid preferences are stored whole and close the page.
    QTest::newRow("100,000 characters of valid preferences")
        << prefs + QStringLiteral("%7B%22a%22%3A%22") + QString(100000, QLatin1Char('x')) +
               QStringLiteral("%22%7D")
        << true << true;
    // An address of 50,001 path segments must neither close the page nor mark onboarding done.
    QTest::newRow("100,000 characters of path pieces")
        << web + QStringLiteral("/a") + QStringLiteral("/b").repeated(50000) << false << false;
    // Malformed percent sequences and invalid UTF-8 must not close the page or leave anything that
    // reads as done.
    QTest::newRow("lone percent sign") << prefs + QStringLiteral("%") << false << false;
    QTest::newRow("percent without hex digits")
        << prefs + QStringLiteral("%G1%7B%7D") << false << false;
    QTest::newRow("invalid UTF-8") << prefs + QStringLiteral("%C3%28") << false << false;
    QTest::newRow("encoded surrogate") << prefs + QStringLiteral("%ED%A0%80") << false << false;
    // Qt's reader takes a raw control character inside a string; what it takes reads back.
    QTest::newRow("encoded NUL inside an object")
        << prefs + QStringLiteral("%7B%22a%22%3A%22%00%22%7D") << true << true;
    // 20,000 nested arrays inside an object are rejected rather than stored as done.
    QTest::newRow("deeply nested JSON")
        << prefs + QStringLiteral("%7B%22a%22%3A") + QStringLiteral("%5B").repeated(20000) +
               QStringLiteral("%5D").repeated(20000) + QStringLiteral("%7D")
        << false << false;
    QString wide = QStringLiteral("%7B");
    // Builds a percent-encoded object of 20,000 numbered keys followed by a final "end" key.
    for (int i = 0; i < 20000; ++i)
        wide += QStringLiteral("%22k%1%22%3A%2").arg(i).arg(i) + QStringLiteral("%2C");
    wide += QStringLiteral("%22end%22%3A0%7D");
    QTest::newRow("object with 20,000 keys") << prefs + wide << true << true;
    // Deeply nested skip data closes the page, but what it leaves does not read back as a finished
    // onboarding.
    QTest::newRow("skip with deeply nested JSON")
        << web + QStringLiteral("/skip/") + QStringLiteral("%7B%22a%22%3A").repeated(5000) +
               QStringLiteral("1") + QStringLiteral("%7D").repeated(5000)
        << true << false;
}

void TestLinkBridge::hostileDataStoresOnlyWhatReadsBack()
{
    QFETCH(QString, address);
    QFETCH(bool, closes);
    QFETCH(bool, onboardingDone);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UserDefaults.dat"));
    QVariantMap stored;
    {
        UserDefaults defaults(file);
        RecordingHost host;
        ConsoleCapture console;
        int answers = 0;
        carryOutLinkDecision(decideLinkNavigation(address, hosts, readings(true)), host, defaults,
                             [&](NavigationActionPolicy) { ++answers; });
        // Even hostile input gets exactly one answer.
        QCOMPARE(answers, 1);
        QCOMPARE(host.calls.contains(QStringLiteral("dismiss")), closes);
        for (const QString &key :
             {QStringLiteral("onboardPrefs"), QStringLiteral("userPersonaFromOnboarding")}) {
            // Only keys that exist are recorded, which also keeps the dereference off an empty
            // optional.
            if (defaults.contains(key))
                stored.insert(key, *defaults.string(key));
        }
    }

    // A second store reads the same file back, and the onboarding check's reading of
    // "onboardPrefs" agrees with what the page was told.
    UserDefaults reopened(file);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        QCOMPARE(reopened.string(it.key()), it.value().toString());
    const std::optional<QString> prefs = reopened.string(QStringLiteral("onboardPrefs"));
    // Decoding can fail and give nullopt; onboarding counts as done only if it decodes and reads
    // as a dictionary.
    const std::optional<QString> decoded = prefs ? PercentEncoding::decoded(*prefs) : std::nullopt;
    QCOMPARE(decoded && readJsonDictionary(*decoded).dictionary.has_value(), onboardingDone);
}

QTEST_GUILESS_MAIN(TestLinkBridge)
#include "tst_linkbridge.moc"
