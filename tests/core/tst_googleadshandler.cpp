/*
 * Drives GoogleAdsHandler through scripted ad-network answers and checks which loads it asks for,
 * what it prints, which ads it holds and which ads still have it as their delegate.
 * ScriptedAdsClient records each load request as a text line and keeps that load's completion in a
 * pending list. run() then answers a pending load by its index, or has a delivered ad call its
 * delegate, in the order a script gives. Each data row of loadsAndCallbacks is one such script
 * plus the expected end state. Further tests check that objectWillChange comes before every
 * property change, and that the desktop client fails each load later, on the GUI thread.
 */
#include "BrisvaleConfig.h"
#include "Bundle.h"
#include "GoogleAdsHandler.h"
#include "MobileAds.h"
#include "TestSupport.h"

#include <QMap>
#include <QTest>
#include <QThread>

namespace {

// Stands in for the ad network: keeps every load it is asked for, in order, and answers each one
// only when the test says so.
class ScriptedAdsClient final : public MobileAdsClient {
public:
    // Three closures kept per request. An entry's index in pending equals the index of its request
    // line, so the script step "ad 1 B" answers the second load that was asked for.
    struct PendingLoad {
        std::function<std::shared_ptr<FullScreenAd>()> makeAd; // of the kind asked for
        // Hands an ad to the handler's completion. An ad of the other kind would reach that
        // completion as null, because record() casts it back to its own kind.
        std::function<void(const std::shared_ptr<FullScreenAd> &)> deliverAd;
        std::function<void(const Error &)> deliverError;
    };

    // Both overrides ignore the request and only record it. Nothing is answered until a script
    // step does so, so a load can stay pending for the whole test.
    void loadInterstitialAd(const QString &adUnitID, const AdRequest &,
                            AdLoadCompletion<InterstitialAd> completion) override
    {
        record(QStringLiteral("interstitial"), adUnitID, std::move(completion));
    }

    void loadRewardedAd(const QString &adUnitID, const AdRequest &,
                        AdLoadCompletion<RewardedAd> completion) override
    {
        record(QStringLiteral("rewarded"), adUnitID, std::move(completion));
    }

    // One "kind adUnitID" line per load, in call order. The whole list is compared against the
    // expected requests column.
    QStringList requests;
    QList<PendingLoad> pending;

private:
    // makeAd builds an Ad of the requested kind as the base type, and deliverAd casts it back to
    // Ad. Delivering the ad made by the same entry therefore always reaches the completion as a
    // non-null pointer. The completion is copied into both answer closures.
    template <typename Ad>
    void record(const QString &kind, const QString &adUnitID, AdLoadCompletion<Ad> completion)
    {
        requests.append(kind + QLatin1Char(' ') + adUnitID);
        pending.append({[] { return std::shared_ptr<FullScreenAd>(std::make_shared<Ad>()); },
                        [completion](const std::shared_ptr<FullScreenAd> &ad) {
                            completion(std::dynamic_pointer_cast<Ad>(ad));
                        },
                        [completion](const Error &error) { completion(error); }});
    }
};

// The domain and code are fixed; only the description varies, and the expected console lines quote
// it.
Error errorDescribedAs(const QString &description)
{
    return {QStringLiteral("Scripted"), 7, description};
}

// The request line the handler's interstitial load should produce, in the same "kind adUnitID"
// format that record() writes.
QString interstitialRequest()
{
    return QStringLiteral("interstitial ") +
           QString::fromUtf8(BrisvaleConfig::interstitialAdUnitID);
}

QString rewardedRequest()
{
    return QStringLiteral("rewarded ") + QString::fromUtf8(BrisvaleConfig::rewardedAdUnitID);
}

} // namespace

class TestGoogleAdsHandler : public QObject {
    Q_OBJECT

    ScriptedAdsClient *m_client = nullptr;
    // Owned here so the "destroy" step can reset it partway through a script. It is null
    // afterwards, which loadsAndCallbacks checks before reading from the handler.
    std::unique_ptr<GoogleAdsHandler> m_handler;
    // Every ad a script delivered, keyed by its script name. QMap keeps the keys sorted, so lists
    // built by iterating it come out alphabetical, as the expected delegated columns are.
    QMap<QString, std::shared_ptr<FullScreenAd>> m_ads;

    // Null when no ad has that name or the ad has no delegate set; run() fails the step in both
    // cases.
    FullScreenContentDelegate *delegateOf(const QString &name)
    {
        return m_ads.value(name) ? m_ads.value(name)->fullScreenContentDelegate() : nullptr;
    }

    // Reverse lookup used in comparisons. An ad from the script gives its name, and a null pointer
    // gives the empty string that the data columns use for "none". Any other ad gives "unnamed",
    // so it cannot match an expected name.
    QString nameOf(const FullScreenAd *ad) const
    {
        for (auto it = m_ads.cbegin(); it != m_ads.cend(); ++it) {
            if (it.value().get() == ad)
                return it.key();
        }
        return ad != nullptr ? QStringLiteral("unnamed") : QString();
    }

    // One step of a script: "loadInterstitial", "loadRewarded", "destroy" (the handler),
    // "ad N NAME" (load N delivers a new ad called NAME), "error N TEXT", "dismiss NAME",
    // "failToPresent NAME TEXT" (the ad tells its delegate).
    void run(const QString &step)
    {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.first();
        // For "ad 0 A" rest is "A". For "error 0 No fill." or "failToPresent A Expired." it is the
        // message with its spaces kept. For "dismiss A" it is empty.
        const QString rest = words.mid(2).join(QLatin1Char(' '));
        if (verb == QLatin1String("loadInterstitial")) {
            m_handler->loadInterstitialAd();
        } else if (verb == QLatin1String("loadRewarded")) {
            m_handler->loadRewardedAd();
        } else if (verb == QLatin1String("destroy")) {
            m_handler.reset();
        } else if (verb == QLatin1String("ad") || verb == QLatin1String("error")) {
            // A missing or non-numeric index reads as 0. The QVERIFY2 below returns only from
            // run(), so the caller has to check currentTestFailed after each step.
            const int index = words.value(1).toInt();
            QVERIFY2(index < m_client->pending.size(), qPrintable(step));
            if (verb == QLatin1String("ad")) {
                const std::shared_ptr<FullScreenAd> ad = m_client->pending[index].makeAd();
                // Stored before delivery so that slots connected to the handler's change signals
                // can already name the new ad; everyChangeIsAnnouncedFirst relies on this.
                m_ads.insert(rest, ad);
                m_client->pending[index].deliverAd(ad);
            } else {
                m_client->pending[index].deliverError(errorDescribedAs(rest));
            }
        } else if (verb == QLatin1String("dismiss") || verb == QLatin1String("failToPresent")) {
            const QString name = words.value(1);
            FullScreenContentDelegate *delegate = delegateOf(name);
            QVERIFY2(delegate != nullptr, qPrintable(step));
            // The ad is passed to its own delegate as the argument, as the network does when it
            // reports to the delegate.
            if (verb == QLatin1String("dismiss"))
                delegate->adDidDismissFullScreenContent(*m_ads.value(name));
            else
                delegate->adDidFailToPresentFullScreenContent(*m_ads.value(name),
                                                              errorDescribedAs(rest));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
    }

private slots:
    void cleanup()
    {
        // The handler is released first. m_client pointed at a client that was local to the
        // finished test, so it is cleared rather than kept.
        m_handler.reset();
        m_ads.clear();
        m_client = nullptr;
    }

    void loadsAndCallbacks_data()
    {
        QTest::addColumn<QVariant>("bundleIdentifier"); // null: the bundle has none
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("interstitial"); // the ad held at the end; empty: none
        QTest::addColumn<QString>("rewarded");
        QTest::addColumn<QStringList>("delegated"); // ads that still have a delegate

        // Rows using this identifier expect load requests; the rows with another identifier or
        // none expect no requests.
        const QVariant ours = QStringLiteral("app.quellmark.main");
        const QString i = interstitialRequest();
        const QString r = rewardedRequest();
        // Printed on every dismissal, including the dismissal of an ad the handler no longer
        // holds.
        const QString dismissed = QStringLiteral("Ad did dismiss full screen content.");

        QTest::newRow("another bundle identifier asks for nothing")
            << QVariant(QStringLiteral("app.quellmark.beta"))
            << QStringList{QStringLiteral("loadInterstitial"), QStringLiteral("loadRewarded")}
            << QStringList() << QStringList() << QString() << QString() << QStringList();
        QTest::newRow("no bundle identifier asks for nothing")
            << QVariant() << QStringList{QStringLiteral("loadInterstitial")} << QStringList()
            << QStringList() << QString() << QString() << QStringList();
        // Creating the handler is enough to ask for one interstitial and then one rewarded load,
        // at indexes 0 and 1; the script only answers them.
        QTest::newRow("both kinds load when created")
            << ours << QStringList{QStringLiteral("ad 0 A"), QStringLiteral("ad 1 B")}
            << QStringList{i, r} << QStringList() << QStringLiteral("A") << QStringLiteral("B")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("an interstitial load error leaves it absent")
            << ours
            << QStringList{QStringLiteral("error 0 The Internet connection appears to be offline."),
                           QStringLiteral("ad 1 B")}
            << QStringList{i, r}
            << QStringList{QStringLiteral("Failed to load interstitial ad with error: The "
                                          "Internet connection appears to be offline.")}
            << QString() << QStringLiteral("B") << QStringList{QStringLiteral("B")};
        QTest::newRow("a rewarded load error leaves it absent")
            << ours << QStringList{QStringLiteral("ad 0 A"), QStringLiteral("error 1 No fill.")}
            << QStringList{i, r}
            << QStringList{QStringLiteral("Failed to load rewarded ad with error: No fill.")}
            << QStringLiteral("A") << QString() << QStringList{QStringLiteral("A")};
        // Load calls made while both ads are held add no request lines.
        QTest::newRow("a held ad is not loaded again")
            << ours
            << QStringList{QStringLiteral("ad 0 A"), QStringLiteral("ad 1 B"),
                           QStringLiteral("loadInterstitial"), QStringLiteral("loadRewarded")}
            << QStringList{i, r} << QStringList() << QStringLiteral("A") << QStringLiteral("B")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // After error 0 no new interstitial request appears. The rewarded load at index 1 is never
        // answered, so that ad stays absent too.
        QTest::newRow("a failed load is not retried")
            << ours << QStringList{QStringLiteral("error 0 No fill.")} << QStringList{i, r}
            << QStringList{QStringLiteral("Failed to load interstitial ad with error: No fill.")}
            << QString() << QString() << QStringList();
        // An explicit load while index 0 is still pending adds a third request at index 2. B
        // arrives last and replaces A, yet A keeps the handler as its delegate.
        QTest::newRow("two loads running: the later completion's ad stays")
            << ours
            << QStringList{QStringLiteral("loadInterstitial"), QStringLiteral("ad 0 A"),
                           QStringLiteral("ad 2 B")}
            << QStringList{i, r, i} << QStringList() << QStringLiteral("B") << QString()
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // Request 2 is answered before request 1, and A, delivered last, is the ad held: the order
        // of arrival decides, not the order of requests.
        QTest::newRow("two loads running, answered in reverse: the later completion's ad stays")
            << ours
            << QStringList{QStringLiteral("loadRewarded"), QStringLiteral("ad 2 B"),
                           QStringLiteral("ad 1 A")}
            << QStringList{i, r, r} << QStringList() << QString() << QStringLiteral("A")
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // An error that arrives after an ad was stored prints its message but does not clear the
        // ad.
        QTest::newRow("two loads running: a later error keeps the earlier ad")
            << ours
            << QStringList{QStringLiteral("loadInterstitial"), QStringLiteral("ad 2 A"),
                           QStringLiteral("error 0 No fill.")}
            << QStringList{i, r, i}
            << QStringList{QStringLiteral("Failed to load interstitial ad with error: No fill.")}
            << QStringLiteral("A") << QString() << QStringList{QStringLiteral("A")};
        // Dismissal clears the held interstitial and asks for a new one at index 2, which C fills.
        // The dismissed A keeps its delegate.
        QTest::newRow("a dismissed interstitial is replaced")
            << ours
            << QStringList{QStringLiteral("ad 0 A"), QStringLiteral("ad 1 B"),
                           QStringLiteral("dismiss A"), QStringLiteral("ad 2 C")}
            << QStringList{i, r, i} << QStringList{dismissed} << QStringLiteral("C")
            << QStringLiteral("B")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Index 2 here is the new rewarded request, which is left unanswered, so no rewarded ad is
        // held at the end.
        QTest::newRow("a dismissed rewarded ad is replaced")
            << ours
            << QStringList{QStringLiteral("ad 0 A"), QStringLiteral("ad 1 B"),
                           QStringLiteral("dismiss B")}
            << QStringList{i, r, r} << QStringList{dismissed} << QStringLiteral("A") << QString()
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // Failing to present clears the ad and requests a replacement, as a dismissal does, but
        // prints the error text instead.
        QTest::newRow("an interstitial that fails to present is replaced")
            << ours
            << QStringList{QStringLiteral("ad 0 A"),
                           QStringLiteral("failToPresent A The ad has already been presented.")}
            << QStringList{i, r, i}
            << QStringList{QStringLiteral("Ad failed to present full screen content with error: "
                                          "The ad has already been presented.")}
            << QString() << QString() << QStringList{QStringLiteral("A")};
        QTest::newRow("a rewarded ad that fails to present is replaced")
            << ours
            << QStringList{QStringLiteral("ad 1 B"), QStringLiteral("failToPresent B Expired."),
                           QStringLiteral("ad 2 C")}
            << QStringList{i, r, r}
            << QStringList{QStringLiteral(
                   "Ad failed to present full screen content with error: Expired.")}
            << QString() << QStringLiteral("C")
            << QStringList{QStringLiteral("B"), QStringLiteral("C")};
        // A is dismissed after B has replaced it, so B stays held and no fourth request is made;
        // only the message is printed.
        QTest::newRow("a replaced ad's dismissal keeps the held one")
            << ours
            << QStringList{QStringLiteral("loadInterstitial"), QStringLiteral("ad 0 A"),
                           QStringLiteral("ad 2 B"), QStringLiteral("dismiss A")}
            << QStringList{i, r, i} << QStringList{dismissed} << QStringLiteral("B") << QString()
            << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        // Once the handler has been reset, the delivered A gets no delegate, and the expected
        // lines hold only the rewarded failure message.
        QTest::newRow("completions after the handler is gone print and store nothing")
            << ours
            << QStringList{QStringLiteral("destroy"), QStringLiteral("ad 0 A"),
                           QStringLiteral("error 1 No fill.")}
            << QStringList{i, r}
            << QStringList{QStringLiteral("Failed to load rewarded ad with error: No fill.")}
            << QString() << QString() << QStringList();
    }

    // Each row builds a handler for its bundle identifier over a new scripted client and runs the
    // script. It then compares requests, console lines, the held ads and the set of ads whose
    // delegate is the handler.
    void loadsAndCallbacks()
    {
        QFETCH(QVariant, bundleIdentifier);
        QFETCH(QStringList, script);
        QFETCH(QStringList, requests);
        QFETCH(QStringList, lines);
        QFETCH(QString, interstitial);
        QFETCH(QString, rewarded);
        QFETCH(QStringList, delegated);

        const ConsoleCapture console;
        ScriptedAdsClient client;
        m_client = &client;
        // A null QVariant becomes a bundle with no identifier; the second argument is nullopt in
        // every row.
        const Bundle bundle(bundleIdentifier.isNull()
                                ? std::nullopt
                                : std::optional<QString>(bundleIdentifier.toString()),
                            std::nullopt);
        m_handler = std::make_unique<GoogleAdsHandler>(bundle, client);
        for (const QString &step : script) {
            run(step);
            // run() reports a failure by returning early, so the script stops at the first failed
            // step instead of acting on a broken state.
            if (QTest::currentTestFailed())
                return;
        }

        QCOMPARE(client.requests, requests);
        QCOMPARE(console.lines(), lines);
        // Skipped after a "destroy" step; the delegate check below still runs.
        if (m_handler) {
            QCOMPARE(nameOf(m_handler->interstitialAd().get()), interstitial);
            QCOMPARE(nameOf(m_handler->rewardedAd().get()), rewarded);
            QVERIFY(!m_handler->rewardEarned());
        }
        QStringList withDelegate;
        for (auto it = m_ads.cbegin(); it != m_ads.cend(); ++it) {
            // Any delegate found must be the handler itself. After "destroy" the handler pointer
            // is null, so any delegate still set fails this comparison.
            if (FullScreenContentDelegate *delegate = it.value()->fullScreenContentDelegate()) {
                QCOMPARE(delegate, static_cast<FullScreenContentDelegate *>(m_handler.get()));
                withDelegate.append(it.key());
            }
        }
        QCOMPARE(withDelegate, delegated);
    }

    // Each slot records the handler's values as seen inside the signal. "will:" lines give the
    // interstitial, rewarded and rewardEarned values before a change; the other lines give the
    // changed value after it.
    void everyChangeIsAnnouncedFirst()
    {
        const ConsoleCapture console;
        ScriptedAdsClient client;
        m_client = &client;
        m_handler = std::make_unique<GoogleAdsHandler>(
            Bundle(QStringLiteral("app.quellmark.main"), std::nullopt), client);
        QStringList events;
        connect(m_handler.get(), &GoogleAdsHandler::objectWillChange, this, [&] {
            events << QStringLiteral("will: ") + nameOf(m_handler->interstitialAd().get()) +
                          QLatin1Char('/') + nameOf(m_handler->rewardedAd().get()) +
                          QLatin1Char('/') + QString::number(m_handler->rewardEarned());
        });
        connect(m_handler.get(), &GoogleAdsHandler::interstitialAdChanged, this, [&] {
            events << QStringLiteral("interstitial ") + nameOf(m_handler->interstitialAd().get());
        });
        connect(m_handler.get(), &GoogleAdsHandler::rewardedAdChanged, this, [&] {
            events << QStringLiteral("rewarded ") + nameOf(m_handler->rewardedAd().get());
        });
        connect(m_handler.get(), &GoogleAdsHandler::rewardEarnedChanged, this, [&] {
            events << QStringLiteral("rewardEarned ") + QString::number(m_handler->rewardEarned());
        });

        run(QStringLiteral("ad 0 A"));
        run(QStringLiteral("ad 1 B"));
        run(QStringLiteral("dismiss A"));
        m_handler->setRewardEarned(true);
        // For example, delivering A turns the interstitial from none to A, so the log gets "will:
        // //0" and then "interstitial A". Dismissing A logs "will: A/B/0" and then "interstitial "
        // with an empty name.
        QCOMPARE(events, (QStringList{
                             QStringLiteral("will: //0"),
                             QStringLiteral("interstitial A"),
                             QStringLiteral("will: A//0"),
                             QStringLiteral("rewarded B"),
                             QStringLiteral("will: A/B/0"),
                             QStringLiteral("interstitial "),
                             QStringLiteral("will: /B/0"),
                             QStringLiteral("rewardEarned 1"),
                         }));
    }

    // The client must answer with unavailableError(), never inside the loadRewardedAd call, on the
    // application's main thread, and only once; the extra 50 ms wait would catch a second answer.
    void desktopClientAnswersEveryLoadLaterOnTheGuiThreadWithoutAnAd()
    {
        DesktopMobileAdsClient client;
        QList<QThread *> threads;
        QList<AdLoadResult<RewardedAd>> results;
        client.loadRewardedAd(QString::fromUtf8(BrisvaleConfig::rewardedAdUnitID), AdRequest{},
                              [&](const AdLoadResult<RewardedAd> &result) {
                                  threads.append(QThread::currentThread());
                                  results.append(result);
                              });
        // Nothing has arrived yet: the completion must not run before loadRewardedAd returns.
        QVERIFY(results.isEmpty());
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(threads.first(), qApp->thread());
        QCOMPARE(std::get<Error>(results.first()), DesktopMobileAdsClient::unavailableError());
        QCOMPARE(DesktopMobileAdsClient::unavailableError().localizedDescription,
                 QStringLiteral("No ad network is available on this platform."));
        QTest::qWait(50);
        QCOMPARE(results.size(), 1);
    }

    void onTheDesktopBothLoadsFailEvenAfterTheHandlerIsGone_data()
    {
        QTest::addColumn<bool>("destroyAtOnce");
        QTest::newRow("handler alive") << false;
        QTest::newRow("handler destroyed before the answers") << true;
    }

    // The handler is built without a client argument, and the expected messages carry the desktop
    // client's unavailable error. Both failures are printed, interstitial first, whether or not
    // the handler still exists when the answers come.
    void onTheDesktopBothLoadsFailEvenAfterTheHandlerIsGone()
    {
        QFETCH(bool, destroyAtOnce);
        const ConsoleCapture console;
        m_handler = std::make_unique<GoogleAdsHandler>(
            Bundle(QStringLiteral("app.quellmark.main"), std::nullopt));
        if (destroyAtOnce)
            m_handler.reset();
        // The failures arrive later, so nothing is printed during construction.
        QVERIFY(console.lines().isEmpty());
        const QString reason = QStringLiteral("No ad network is available on this platform.");
        QTRY_COMPARE(
            console.lines(),
            (QStringList{QStringLiteral("Failed to load interstitial ad with error: ") + reason,
                         QStringLiteral("Failed to load rewarded ad with error: ") + reason}));
        // When the handler is still alive, it holds neither ad after both failures.
        if (m_handler) {
            QVERIFY(!m_handler->interstitialAd());
            QVERIFY(!m_handler->rewardedAd());
        }
    }
};

QTEST_MAIN(TestGoogleAdsHandler)
#include "tst_googleadshandler.moc"
