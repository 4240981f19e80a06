/*
 * Checks AppData on its own, with a fresh storage bed per test and an unreachable endpoint. It
 * covers the onboarding check made at construction, the starting state, writes that announce
 * themselves, history reloads published on a later turn, how failure texts become alerts,
 * completions that outlive AppData, and the raw values of ScaleTypes.
 */
#include "AppData.h"
#include "Bundle.h"
#include "TestBed.h"
#include "UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

#include <thread>

class TestAppData : public QObject {
    Q_OBJECT

    std::optional<StorageBed> m_bed;

    std::unique_ptr<AppData> makeAppData()
    {
        // Each AppData reads the bed's defaults, so values written before this call are what its
        // constructor sees.
        return std::make_unique<AppData>(Bundle::main(), m_bed->defaults,
                                         unreachableUpscaleEndpoint());
    }

private slots:
    // A new bed for each test function and data row keeps stored defaults from leaking between
    // cases.
    void init() { m_bed.emplace(); }
    void cleanup() { m_bed.reset(); }

    void onboardingCheck_data()
    {
        QTest::addColumn<QVariant>("onboardPrefs");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("console");

        const QStringList shown = {QStringLiteral("showOnboardingLegacy true")};
        QTest::newRow("nothing stored") << QVariant() << true << shown;
        QTest::newRow("percent-encoded JSON object")
            << QVariant(QStringLiteral("%7B%22persona%22%3A%22artist%22%7D")) << false
            << QStringList{QStringLiteral("showOnboardingLegacy false")};
        // A stored array is reported as "bad json" and then treated as if nothing were stored, so
        // onboarding shows.
        QTest::newRow("JSON array") << QVariant(QStringLiteral("%5B1%5D")) << true
                                    << QStringList{QStringLiteral("bad json"), shown.first()};
        // A bad escape, or a value stored as bytes instead of text, also shows onboarding, but
        // prints no "bad json".
        QTest::newRow("bad percent sequence")
            << QVariant(QStringLiteral("%7B%ZZ%7D")) << true << shown;
        QTest::newRow("stored as data, not text")
            << QVariant(QByteArray("%7B%7D")) << true << shown;
    }

    void onboardingCheck()
    {
        QFETCH(QVariant, onboardPrefs);
        QFETCH(bool, shown);
        QFETCH(QStringList, console);
        // loadcount starts at 7, so a reset to 1 can be told apart from a value left alone.
        m_bed->defaults.setInteger(QStringLiteral("loadcount"), 7);
        if (onboardPrefs.isValid())
            m_bed->defaults.setValue(QStringLiteral("onboardPrefs"), onboardPrefs);

        // The capture starts before AppData is built, because the check and its console line
        // happen in the constructor.
        ConsoleCapture capture;
        const auto appData = makeAppData();
        QCOMPARE(appData->showOnboardingLegacy(), shown);
        QCOMPARE(capture.lines(), console);
        // Until onboarding is done every launch counts as the first.
        QCOMPARE(m_bed->defaults.integer(QStringLiteral("loadcount")), shown ? 1 : 7);
    }

    void initialState()
    {
        const auto appData = makeAppData();
        QCOMPARE(appData->tabSelection(), 0);
        QVERIFY(appData->selectedImage().isNull());
        QVERIFY(appData->imagePairs().isEmpty());
        QVERIFY(!appData->isFetchingImage());
        QCOMPARE(appData->HDScale(), ScaleTypes(ScaleTypes::x2));
        QCOMPARE(appData->alertMessage(), std::nullopt);
        QVERIFY(!appData->resultImagePair().has_value());
        QVERIFY(!appData->showChangePrefLegacy());
        QVERIFY(!appData->showLanguageLegacy());
        QVERIFY(!appData->showImageSavedToPhotosAlert());
    }

    void everyWriteAnnouncesItselfFirstEvenWithoutChange()
    {
        const auto appData = makeAppData();
        QStringList events;
        connect(appData.get(), &AppData::objectWillChange, this,
                [&] { events << QStringLiteral("will"); });
        connect(appData.get(), &AppData::tabSelectionChanged, this, [&] {
            events << QStringLiteral("tab ") + QString::number(appData->tabSelection());
        });
        // Writing the current value 0 still emits both signals, so a change signal does not mean
        // the value differs.
        appData->setTabSelection(0);
        appData->setTabSelection(2);
        QCOMPARE(events, (QStringList{QStringLiteral("will"), QStringLiteral("tab 0"),
                                      QStringLiteral("will"), QStringLiteral("tab 2")}));
    }

    void reloadHistoryIsQueuedAndPublishesEveryTime()
    {
        const auto appData = makeAppData();
        appData->imageUpscalerManager().storeImagePair({QStringLiteral("A"), {}, {}, Timestamp{1}});
        appData->imageUpscalerManager().storeImagePair({QStringLiteral("B"), {}, {}, Timestamp{2}});
        // The spy is attached after storing, so only the publications from reloadHistory are
        // counted.
        QSignalSpy published(appData.get(), &AppData::imagePairsChanged);
        appData->reloadHistory();
        appData->reloadHistory();
        QCOMPARE(published.size(), 0); // never within the call, even on the GUI thread
        // Two calls give two publications, not one merged one, and the list comes newest first: B,
        // with timestamp 2, ahead of A.
        QTRY_COMPARE(published.size(), 2);
        QCOMPARE(appData->imagePairs().size(), 2);
        QCOMPARE(appData->imagePairs().first().id, QStringLiteral("B"));
    }

    void alertTextFollowsTheFailuresDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("alert");
        // Only this lower-case "timed out" wording gives "Server Busy". The "Timed out" row shows
        // the match is case-sensitive, and any other text gives "Unknown Error".
        QTest::newRow("timed out")
            << QStringLiteral("The request timed out.") << QStringLiteral("Server Busy");
        QTest::newRow("capital T")
            << QStringLiteral("Timed out") << QStringLiteral("Unknown Error");
        QTest::newRow("other error")
            << QStringLiteral("Connection refused") << QStringLiteral("Unknown Error");
    }

    void alertTextFollowsTheFailuresDescription()
    {
        QFETCH(QString, description);
        QFETCH(QString, alert);
        const auto appData = makeAppData();
        appData->upscaleCompletion()(Error{QStringLiteral("HttpClient"), 5, description});
        // The alert is not set during the completion call; QTRY_COMPARE then waits for it to
        // appear on a later turn.
        QCOMPARE(appData->alertMessage(), std::nullopt);
        QTRY_COMPARE(appData->alertMessage(), std::optional<QString>(alert));
    }

    // The client may report long after the screens are gone; a result then is printed and
    // dropped, whether it arrives before AppData goes or after.
    void outcomesOutliveAppData()
    {
        auto appData = makeAppData();
        const ImageUpscalerService::Completion completion = appData->upscaleCompletion();
        const Error timedOut{QStringLiteral("HttpClient"), 5, QStringLiteral("timed out")};
        const ImagePairModel pair{QStringLiteral("A"), {}, {}, Timestamp{1}};
        ConsoleCapture console;
        // Outcomes arrive from another thread while AppData lives, then from a thread and from the
        // GUI thread after reset(). Each is printed, two successes and two failures in all.
        std::thread([&] {
            completion(pair);
            completion(timedOut);
        }).join();
        appData.reset();
        std::thread([&] { completion(pair); }).join();
        completion(timedOut);
        // The wait outlasts alertDelay by 100 ms, so any delayed alert work has had its turn
        // before the console is counted.
        QTest::qWait(int(AppData::alertDelay.count()) + 100);
        QCOMPARE(console.lines().count(QStringLiteral("debug: fetchUpscaledImage success")), 2);
        QCOMPARE(console.lines().count(QStringLiteral("debug: fetchUpscaledImage fail")), 2);
    }

    void scaleTypes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<ScaleTypes>>("expected");
        QTest::newRow("2") << QStringLiteral("2") << std::optional<ScaleTypes>(ScaleTypes::x2);
        QTest::newRow("4") << QStringLiteral("4") << std::optional<ScaleTypes>(ScaleTypes::x4);
        QTest::newRow("8") << QStringLiteral("8") << std::optional<ScaleTypes>(ScaleTypes::x8);
        QTest::newRow("10") << QStringLiteral("10") << std::optional<ScaleTypes>(ScaleTypes::x10);
        // Only the bare numbers 2, 4, 8 and 10 parse; a prefix, a leading space or an unlisted
        // number gives none.
        QTest::newRow("x2 is no raw text") << QStringLiteral("x2") << std::optional<ScaleTypes>();
        QTest::newRow("padded") << QStringLiteral(" 2") << std::optional<ScaleTypes>();
        QTest::newRow("3") << QStringLiteral("3") << std::optional<ScaleTypes>();
    }

    void scaleTypes()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<ScaleTypes>, expected);
        const std::optional<ScaleTypes> made = ScaleTypes::fromRawValue(raw);
        QCOMPARE(made.has_value(), expected.has_value());
        if (made) {
            // For a parsed value the raw text round-trips, and its hash equals the hash of that
            // text.
            QCOMPARE(made->rawValue(), raw);
            QCOMPARE(qHash(*made), qHash(raw));
        }
    }

    void scaleTypesListAllCasesInOrder()
    {
        QStringList raws;
        for (const ScaleTypes scale : ScaleTypes::allCases())
            raws << scale.rawValue();
        // allCases lists the four scales in ascending order, matching the raw values above.
        QCOMPARE(raws, (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                                    QStringLiteral("10")}));
    }
};

QTEST_MAIN(TestAppData)
#include "tst_appdata.moc"
