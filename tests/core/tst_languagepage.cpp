/*
 * Tests LanguagePage against a local HTTPS host that serves chosen answers to the language-list
 * request. Each test gets a fresh LanguagePageBed, with the device locale set to French unless the
 * test sets another. Pages are opened as their sheet does: first the stored answer is loaded, then
 * the view loads and sends the request. Answers are awaited through answerHandled, and the spinner
 * is awaited separately because it goes later. The tests cover the exact request address, storing
 * and parsing answers, failure alerts and Retry, closing mid-load, choosing a default from the
 * device locale, and confirming a choice, which switches the interface language and rebuilds the
 * root.
 */
#include "Bundle.h"
#include "Haptics.h"
#include "HttpClient.h"
#include "LanguagePage.h"
#include "LanguageSwitcher.h"
#include "TestBed.h"
#include "UserDefaultsKeys.h"
#include "WebHostServer.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Answer = LanguageListAnswer;

namespace {

// Without a build number, CFBundleVersion is left out, and the request then carries versioncode=1.
Bundle demoBundle(std::optional<QString> buildNumber = u"42"_s)
{
    QVariantMap info{{u"CFBundleDisplayName"_s, u"Demo"_s}};
    if (buildNumber)
        info.insert(u"CFBundleVersion"_s, *buildNumber);
    return Bundle(u"app.quellmark.main"_s, info);
}

// "127.0.0.1:9": a port nothing listens at, as a machine without network answers at once.
const QString unreachableHost = u"127.0.0.1:9"_s;

} // namespace

// The language list host on a free port, the app's HTTP client (short time-out), a switcher on the
// bed's store, and a page for each test.
struct LanguagePageBed : StorageBed {
    // The host speaks HTTPS with a built-in certificate and key.
    WebHostServer server{WebHostServer::builtCertificate(), WebHostServer::builtKey()};
    // A short 1.5-second time-out keeps the "no answer" rows quick.
    HttpClient client{std::chrono::milliseconds(1500)};
    // Built on the defaults of the StorageBed base, which is constructed before these members.
    LanguageSwitcher switcher{defaults};
    Bundle bundle = demoBundle();
    HapticsRecorder haptics;
    // A single capture for the bed's whole life, so lines printed by every page of a test are kept
    // together.
    ConsoleCapture console;

    LanguagePageBed()
    {
        server.listen();
        // As the app's windows do: each takes the root that the factory makes.
        switcher.setWindowRootReplacement(
            [](const LanguageSwitcher::RootControllerFactory &make) { delete make(); });
    }

    std::unique_ptr<LanguagePage> page(const QString &host = {})
    {
        // An empty host means the local server; tests pass unreachableHost to simulate having no
        // network.
        return std::make_unique<LanguagePage>(bundle, defaults, client,
                                              host.isEmpty() ? server.host() : host, switcher);
    }
};

class TestLanguagePage : public QObject {
    Q_OBJECT

    std::optional<LanguagePageBed> m_bed;

    // Loads the page as its sheet does and waits until the answer is handled and the spinner gone.
    static void openAndWait(LanguagePage &page)
    {
        // The spy is created before loading starts, so a quickly handled answer is not missed.
        QSignalSpy handled(&page, &LanguagePage::answerHandled);
        page.loadStoredAnswer();
        page.viewDidLoad();
        QVERIFY(handled.wait(10'000));
        QTRY_VERIFY(!page.spinnerShown());
    }

    static QStringList codes(const LanguagePage &page)
    {
        QStringList codes;
        for (const QVariant &row : page.rows())
            codes.append(row.toMap().value(u"code"_s).toString());
        return codes;
    }

    static QStringList urlLines(const QStringList &lines)
    {
        return lines.filter(QRegularExpression(u"^https://"_s));
    }

    void storeNormalAnswer()
    {
        // Stores the normal answer as a map under onboardData, as an earlier successful load would
        // have.
        m_bed->defaults.setValue(UserDefaultsKeys::onboardData,
                                 QJsonDocument::fromJson(LanguageList::jsonBody(Answer::Normal))
                                     .object()
                                     .toVariantMap());
    }

private slots:
    void init()
    {
        // Set before the bed and the pages exist, so every page sees the device language "fr".
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        m_bed.emplace();
    }
    void cleanup() { m_bed.reset(); }

    void requestAddressIsPrintedAndSentExactly_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<QString>("query");

        // With a load count of 3 and a stored pt-BR, the query carries lang=pt and simcountry=BR.
        QTest::newRow("with a build number")
            << demoBundle()
            << u"appname=app.quellmark.main&apptitle=Demo&loadcount=3&lang=pt"
               "&simcountry=BR&iOS&appname=app.quellmark.main"
               "&type=isLang&page=isLang&versioncode=42&iOS"_s;
        QTest::newRow("without a build number")
            << demoBundle(std::nullopt)
            << u"appname=app.quellmark.main&apptitle=Demo&loadcount=3&lang=pt"
               "&simcountry=BR&iOS&appname=app.quellmark.main"
               "&type=isLang&page=isLang&versioncode=1&iOS"_s;
        // A missing identifier is sent as an encoded space, and the name is percent-encoded: the
        // space as %20 and % as %25.
        QTest::newRow("without an identifier, a name with a space and a percent sign")
            << Bundle(std::nullopt, QVariantMap{{u"CFBundleDisplayName"_s, u"My 100% App"_s},
                                                {u"CFBundleVersion"_s, u"7"_s}})
            << u"appname=%20&apptitle=My%20100%25%20App&loadcount=3&lang=pt&simcountry=BR&iOS"
               "&appname=%20&type=isLang&page=isLang&versioncode=7&iOS"_s;
    }

    void requestAddressIsPrintedAndSentExactly()
    {
        QFETCH(Bundle, bundle);
        QFETCH(QString, query);
        m_bed->bundle = bundle;
        m_bed->defaults.setInteger(UserDefaultsKeys::loadCount, 3);
        m_bed->defaults.setString(UserDefaultsKeys::selectedLanguage, u"pt-BR"_s);
        const auto page = m_bed->page();
        openAndWait(*page);

        const QString expected = u"https://"_s + m_bed->server.host() + u"/VTR/grid.php?"_s + query;
        // Exactly one address is printed, and the server received that same path and query.
        QCOMPARE(urlLines(m_bed->console.lines()), QStringList{expected});
        QCOMPARE(m_bed->server.languageListRequests(), QStringList{u"/VTR/grid.php?"_s + query});
        QCOMPARE(query.count(u"appname="_s), 2);
        QCOMPARE(query.count(u"&iOS"_s), 2);
    }

    void goodAnswerIsStoredParsedAndShown()
    {
        const auto page = m_bed->page();
        QSignalSpy spinner(page.get(), &LanguagePage::spinnerShownChanged);
        page->viewDidLoad();
        // The spinner comes on a later turn than the call, and goes after the answer.
        QVERIFY(!page->spinnerShown());
        // The spinner signal fires twice, once on and once off; the first wait sees it come on.
        QVERIFY(spinner.wait(5'000));
        QVERIFY(page->spinnerShown());
        QTRY_VERIFY(!page->spinnerShown());
        QCOMPARE(spinner.count(), 2);

        const QVariantMap received =
            QJsonDocument::fromJson(LanguageList::jsonBody(Answer::Normal)).object().toVariantMap();
        // The stored dictionary equals the answer's JSON object, value for value.
        QCOMPARE(m_bed->defaults.dictionary(UserDefaultsKeys::onboardData), received);
        QVERIFY(codes(*page).size() >= 12);
        QCOMPARE(codes(*page).first(), u"en"_s);
        QCOMPARE(currentOnboardData().onboarding, std::optional<bool>(true));
        QCOMPARE(currentOnboardData().indtroductory, std::optional<bool>(true));
        QCOMPARE(page->coursesSupported(),
                 std::optional<QStringList>({u"en"_s, u"fr"_s, u"de"_s, u"es"_s}));
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QVERIFY(m_bed->console.lines().contains(
            u"JSON: "_s + QString::fromUtf8(LanguageList::jsonBody(Answer::Normal))));
    }

    void failedLoad_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("printsError");

        QTest::newRow("no network") << unreachableHost << Answer::Normal << true;
        QTest::newRow("no answer") << QString() << Answer::NoAnswer << true;
        QTest::newRow("status 500") << QString() << Answer::Status500 << true;
        QTest::newRow("no JSON") << QString() << Answer::NotJson << true;
        QTest::newRow("a JSON array") << QString() << Answer::JsonArray << false;
    }

    // Without a stored answer the failure alert comes up, and "Retry" asks again.
    void failedLoad()
    {
        QFETCH(QString, host);
        QFETCH(Answer, answer);
        QFETCH(bool, printsError);
        m_bed->server.setLanguageListAnswer(answer);
        const auto page = m_bed->page(host);
        openAndWait(*page);

        // With no stored rows to fall back on, every failure kind raises the same LoadFailure
        // alert.
        QCOMPARE(page->alert(), LanguagePage::Alert::LoadFailure);
        QCOMPARE(page->alertTitle(), u"Demo"_s);
        QCOMPARE(page->alertMessage(),
                 u"Unable to load languages at the moment. Please connect to the internet."_s);
        QCOMPARE(page->alertButton(), u"Retry"_s);
        QVERIFY(page->rows().isEmpty());
        QVERIFY(!m_bed->defaults.contains(UserDefaultsKeys::onboardData));
        const QStringList lines = m_bed->console.lines();
        // One line is the printed address; failures other than a JSON array print an error line as
        // well.
        QCOMPARE(lines.size(), printsError ? 2 : 1);

        QSignalSpy handled(page.get(), &LanguagePage::answerHandled);
        QSignalSpy spinner(page.get(), &LanguagePage::spinnerShownChanged);
        page->alertButtonTapped();
        // The tap clears the alert at once, before the new request is answered.
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QVERIFY(handled.wait(10'000));
        QTRY_VERIFY(!page->spinnerShown());
        QCOMPARE(spinner.count(), 2); // shown again, and gone again
        // A second address line proves the tap sent a new request.
        QCOMPARE(urlLines(m_bed->console.lines()).size(), 2);
        QCOMPARE(page->alert(), LanguagePage::Alert::LoadFailure);
    }

    // With a stored answer the list shows at once and stays; no alert comes up.
    void failedLoadWithStoredAnswer_data() { failedLoad_data(); }

    void failedLoadWithStoredAnswer()
    {
        QFETCH(QString, host);
        QFETCH(Answer, answer);
        QFETCH(bool, printsError);
        storeNormalAnswer();
        m_bed->server.setLanguageListAnswer(answer);
        const auto page = m_bed->page(host);
        page->loadStoredAnswer();
        // Rows from the stored copy, shown before any answer arrives.
        const QStringList stored = codes(*page);
        QVERIFY(stored.size() >= 12);
        QSignalSpy handled(page.get(), &LanguagePage::answerHandled);
        page->viewDidLoad();
        QVERIFY(handled.wait(10'000));

        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        // The failed load leaves the stored rows untouched.
        QCOMPARE(codes(*page), stored);
        QCOMPARE(m_bed->console.lines().size(), printsError ? 2 : 1);
    }

    void retryAfterAFailureShowsTheList()
    {
        m_bed->server.setLanguageListAnswer(Answer::Status500);
        const auto page = m_bed->page();
        openAndWait(*page);
        QCOMPARE(page->alert(), LanguagePage::Alert::LoadFailure);

        m_bed->server.setLanguageListAnswer(Answer::Normal);
        QSignalSpy handled(page.get(), &LanguagePage::answerHandled);
        page->alertButtonTapped();
        QVERIFY(handled.wait(10'000));
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        // "zh-CN" comes only from the normal answer, so the second request's answer replaced the
        // empty list.
        QVERIFY(codes(*page).contains(u"zh-CN"_s));
        QCOMPARE(m_bed->server.languageListRequests().size(), 2);
    }

    void closingLeavesTheRequestToItsAnswer_data()
    {
        QTest::addColumn<Answer>("late");
        QTest::addColumn<bool>("stored");
        QTest::newRow("the list comes") << Answer::Normal << true;
        QTest::newRow("the request fails") << Answer::Status500 << false;
    }

    // Closed while the list loads, the page drops its spinner at once; the answer that comes
    // later is still stored, and a failure brings no alert.
    void closingLeavesTheRequestToItsAnswer()
    {
        QFETCH(Answer, late);
        QFETCH(bool, stored);
        // The server holds the request unanswered until the test releases it.
        m_bed->server.setLanguageListAnswer(Answer::NoAnswer);
        const auto page = m_bed->page();
        QSignalSpy alerts(page.get(), &LanguagePage::alertChanged);
        page->viewDidLoad();
        QTRY_VERIFY(page->spinnerShown());
        // Waits until the server has the request, so closing really happens mid-load.
        QTRY_COMPARE(m_bed->server.languageListRequests().size(), 1);

        page->close();
        QTRY_VERIFY(!page->spinnerShown());
        // Closing hides the spinner, but the request stays in flight.
        QVERIFY(page->isLoading());
        QSignalSpy handled(page.get(), &LanguagePage::answerHandled);
        // Releases the held request with the row's answer; exactly one was waiting.
        QCOMPARE(m_bed->server.answerHeldLanguageLists(late), 1);
        QVERIFY(handled.wait(10'000));
        QVERIFY(!page->isLoading());
        // Lets queued work after the answer run, so no late spinner or alert goes unseen.
        QCoreApplication::processEvents();

        QVERIFY(!page->spinnerShown());
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QCOMPARE(alerts.count(), 0);
        QCOMPARE(m_bed->defaults.contains(UserDefaultsKeys::onboardData), stored);
        // When the list arrives after closing, its handling still stores the device's "fr" as the
        // choice.
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage),
                 stored ? std::optional<QString>(u"fr"_s) : std::nullopt);
    }

    // Closing takes the failure alert down, without the "Retry" that its button would make.
    void closingTakesTheAlertDown()
    {
        m_bed->server.setLanguageListAnswer(Answer::Status500);
        const auto page = m_bed->page();
        openAndWait(*page);
        QCOMPARE(page->alert(), LanguagePage::Alert::LoadFailure);
        page->close();
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QVERIFY(!page->isLoading());
        // Still one request: closing did not act as Retry.
        QCOMPARE(m_bed->server.languageListRequests().size(), 1);
    }

    void answerWithoutAUsableList_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("no languages") << Answer::NoLanguages;
        QTest::newRow("languages of another shape") << Answer::LanguagesOtherShape;
    }

    // An empty table and no alert; the device's "fr" matches nothing, so "en" is stored.
    void answerWithoutAUsableList()
    {
        QFETCH(Answer, answer);
        storeNormalAnswer();
        m_bed->server.setLanguageListAnswer(answer);
        const auto page = m_bed->page();
        // The new answer replaces the stored one, so onboardData stays present but lists no
        // languages.
        openAndWait(*page);

        QVERIFY(page->rows().isEmpty());
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage), u"en"_s);
        QCOMPARE(currentOnboardData().languages, std::optional<QList<Language>>(QList<Language>()));
        QVERIFY(m_bed->defaults.dictionary(UserDefaultsKeys::onboardData).has_value());
    }

    void defaultLanguageFromTheDevice_data()
    {
        QTest::addColumn<QLocale>("device");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<int>("selectedIndex");

        // fr-CA matches the listed "fr", which is the second row after "en". pt-PT has no exact
        // match against pt-BR, so it falls back to "en" at row 0. The C locale stores nothing and
        // marks no row.
        QTest::newRow("fr is listed")
            << QLocale(QLocale::French, QLocale::Canada) << std::optional<QString>(u"fr"_s) << 1;
        QTest::newRow("pt against pt-BR") << QLocale(QLocale::Portuguese, QLocale::Portugal)
                                          << std::optional<QString>(u"en"_s) << 0;
        QTest::newRow("a locale without language")
            << QLocale::c() << std::optional<QString>() << -1;
    }

    void defaultLanguageFromTheDevice()
    {
        QFETCH(QLocale, device);
        QFETCH(std::optional<QString>, stored);
        QFETCH(int, selectedIndex);
        // Overrides the French default from init before the page is made.
        QLocale::setDefault(device);
        const auto page = m_bed->page();
        openAndWait(*page);

        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage), stored);
        QCOMPARE(page->pendingCode(), stored);
        QCOMPARE(page->selectedIndex(), selectedIndex);
    }

    void aStoredChoiceIsKeptAndARowTappedMeanwhileIsReplaced()
    {
        m_bed->defaults.setString(UserDefaultsKeys::selectedLanguage, u"de"_s);
        storeNormalAnswer();
        const auto page = m_bed->page();
        page->loadStoredAnswer();
        QSignalSpy handled(page.get(), &LanguagePage::answerHandled);
        page->viewDidLoad();
        // Tapped before the answer is handled; the answer then puts the stored "de" back as
        // pending.
        page->selectRow(int(codes(*page).indexOf(u"ja"_s)));
        QCOMPARE(page->pendingCode(), u"ja"_s);
        QVERIFY(handled.wait(10'000));
        QCOMPARE(page->pendingCode(), u"de"_s);
        QCOMPARE(codes(*page).at(page->selectedIndex()), u"de"_s);
    }

    void confirmingSwitchesTheInterface_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("tapped");
        QTest::addColumn<QString>("markedBefore");
        QTest::addColumn<QString>("storedAfter");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("printed");

        // Columns: the stored choice, an optional tapped row, the row marked before confirming,
        // the stored code afterwards, the interface language, and the printed line. zh-Hans marks
        // zh-CN, and the iw row and a stored he map onto each other. A listed code with no
        // translation stays stored, but the interface falls back to English and "nil" is printed.
        QTest::newRow("zh-Hans marks zh-CN and stays")
            << u"zh-Hans"_s << QString() << u"zh-CN"_s << u"zh-Hans"_s << u"zh-Hans"_s
            << u"zh-Hans"_s;
        QTest::newRow("the iw row stores he")
            << u"en"_s << u"iw"_s << u"en"_s << u"he"_s << u"he"_s << u"he"_s;
        QTest::newRow("a stored he marks iw")
            << u"he"_s << QString() << u"iw"_s << u"he"_s << u"he"_s << u"he"_s;
        QTest::newRow("a listed code without translation gives English")
            << u"en"_s << u"ja"_s << u"en"_s << u"ja"_s << u"en"_s << u"nil"_s;
        QTest::newRow("an unknown stored code stays stored")
            << u"xx"_s << QString() << QString() << u"xx"_s << u"en"_s << u"nil"_s;
        // The requests ask for Chinese with an empty choice; the page does not mark it.
        QTest::newRow("a stored empty choice marks no row")
            << u""_s << QString() << QString() << u""_s << u"en"_s << u"nil"_s;
    }

    void confirmingSwitchesTheInterface()
    {
        QFETCH(QString, stored);
        QFETCH(QString, tapped);
        QFETCH(QString, markedBefore);
        QFETCH(QString, storedAfter);
        QFETCH(QString, interface);
        QFETCH(QString, printed);
        m_bed->defaults.setString(UserDefaultsKeys::selectedLanguage, stored);
        const auto page = m_bed->page();
        openAndWait(*page);
        const QStringList shown = codes(*page);
        // No expected mark means no row is marked, which is index -1.
        QCOMPARE(page->selectedIndex(), markedBefore.isEmpty() ? -1 : shown.indexOf(markedBefore));
        if (!tapped.isEmpty())
            page->selectRow(int(shown.indexOf(tapped)));

        int rebuilt = 0;
        QString languageWhenRebuilt;
        // Counts rebuilds and records the language at rebuild time, so the switch must already be
        // done when the root is made.
        page->setRootControllerFactory([&]() -> QObject * {
            ++rebuilt;
            languageWhenRebuilt = m_bed->switcher.currentLanguage();
            return nullptr;
        });
        // Only the lines printed by confirming are compared, and there must be exactly one.
        const qsizetype linesBefore = m_bed->console.lines().size();
        page->selectLang();

        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage), storedAfter);
        QCOMPARE(m_bed->switcher.currentLanguage(), interface);
        QCOMPARE(rebuilt, 1);
        QCOMPARE(languageWhenRebuilt, interface);
        QCOMPARE(m_bed->console.lines().mid(linesBefore), QStringList{printed});
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        // The sound plays on a later turn.
        QVERIFY(m_bed->haptics.calls().isEmpty());
        QTRY_COMPARE(m_bed->haptics.calls(), QStringList{u"playSystemSound(1519)"_s});
    }

    // Nulls, real numbers, markup, right-to-left marks and a duplicate code: the answer is stored
    // as received and reads back the same, the rows show the names as they are, and the page
    // stays usable.
    void oddValuesAreKeptAndShownAsTheyAre()
    {
        m_bed->server.setLanguageListAnswer(Answer::OddValues);
        const auto page = m_bed->page();
        openAndWait(*page);

        const QVariantMap received =
            QJsonDocument::fromJson(LanguageList::jsonBody(Answer::OddValues))
                .object()
                .toVariantMap();
        // A second store read from the same file shows what was written to disk, not only what the
        // first store holds in memory.
        const UserDefaults reopened(m_bed->defaults.filePath());
        const std::optional<QVariantMap> stored =
            reopened.dictionary(UserDefaultsKeys::onboardData);
        QCOMPARE(stored, received);
        // 1.25 must survive as a double and the null onboarding value as a null, not as converted
        // strings or numbers.
        QCOMPARE(stored->value(u"version"_s).typeId(), QMetaType::Double);
        QCOMPARE(stored->value(u"version"_s).toDouble(), 1.25);
        QCOMPARE(stored->value(u"onboarding"_s).typeId(), QMetaType::Nullptr);

        const QVariantList rows = page->rows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(1).toMap().value(u"name"_s).typeId(), QMetaType::Nullptr);
        QCOMPARE(rows.at(2).toMap().value(u"code"_s).typeId(), QMetaType::Nullptr);
        QCOMPARE(rows.at(3).toMap().value(u"name"_s).toString(), u"\u200Fעברית\u200E"_s);
        QCOMPARE(rows.at(4).toMap().value(u"name"_s).toString(),
                 u"<b>Français</b> <script>alert(1)</script>"_s);
        QCOMPARE(currentOnboardData().onboarding, std::optional<bool>());
        // A list of texts with a null in it counts as absent.
        QCOMPARE(page->coursesSupported(), std::optional<QStringList>(QStringList()));
        // The device's "fr" is listed (twice): both of its rows are marked.
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage), u"fr"_s);
        QCOMPARE(page->selectedIndex(), 1);
        // Row 4 holds the second "fr", so it is marked as well as row 1, which selectedIndex
        // reports.
        QVERIFY(rows.at(4).toMap().value(u"selected"_s).toBool());

        // The row without a code is pending now; confirming it removes the choice.
        page->selectRow(2);
        QCOMPARE(page->selectedIndex(), 2);
        page->selectLang();
        QCOMPARE(page->alert(), LanguagePage::Alert::NoChoice);
        // Confirming the row with a null code asks for a choice and removes the stored one.
        QVERIFY(!m_bed->defaults.contains(UserDefaultsKeys::selectedLanguage));

        // The next showing fills its list from the stored copy alike.
        const auto next = m_bed->page();
        next->loadStoredAnswer();
        QCOMPARE(next->rows().size(), 6);
    }

    void aVeryLargeAnswerIsStoredAndShown()
    {
        m_bed->server.setLanguageListAnswer(Answer::Huge);
        QVERIFY(LanguageList::jsonBody(Answer::Huge).size() >= 10'000'000);
        const auto page = m_bed->page();
        openAndWait(*page);

        // 200 000 rows from an answer of at least 10 MB; neither "fr" nor "en" is among them, yet
        // "en" is still stored.
        QCOMPARE(page->languageList().size(), 200'000);
        QCOMPARE(page->selectedIndex(), -1); // "fr" is not among them, "en" neither
        QCOMPARE(m_bed->defaults.string(UserDefaultsKeys::selectedLanguage), u"en"_s);
        page->selectRow(199'999);
        QCOMPARE(page->selectedIndex(), 199'999);
        // The full list must reach the file, not only the page.
        const UserDefaults reopened(m_bed->defaults.filePath());
        QCOMPARE(reopened.dictionary(UserDefaultsKeys::onboardData)
                     ->value(u"languages"_s)
                     .toList()
                     .size(),
                 200'000);
    }

    void confirmingWithNothingPendingAsksForAChoice()
    {
        // The C locale gives no device language, so nothing is pending when the page has loaded.
        QLocale::setDefault(QLocale::c());
        const auto page = m_bed->page();
        openAndWait(*page);
        QVERIFY(!page->pendingCode());
        int rebuilt = 0;
        page->setRootControllerFactory([&]() -> QObject * {
            ++rebuilt;
            return nullptr;
        });

        page->selectLang();
        QCOMPARE(page->alert(), LanguagePage::Alert::NoChoice);
        QCOMPARE(page->alertMessage(), u"Select a language to continue."_s);
        QCOMPARE(page->alertButton(), u"OK"_s);
        QVERIFY(!m_bed->defaults.contains(UserDefaultsKeys::selectedLanguage));
        QCOMPARE(rebuilt, 0);
        // Unlike Retry on LoadFailure, OK only clears the alert: the request count stays at one
        // and no sound follows.
        page->alertButtonTapped();
        QCOMPARE(page->alert(), LanguagePage::Alert::None);
        QTest::qWait(50);
        QVERIFY(m_bed->haptics.calls().isEmpty());
        QCOMPARE(m_bed->server.languageListRequests().size(), 1);
    }
};

QTEST_MAIN(TestLanguagePage)
#include "tst_languagepage.moc"
