/*
 * Tests DeeplinkHandler, which decides whether navigation to an address is allowed, reports that
 * decision exactly once through a callback, and prints each step to the console, where
 * ConsoleCapture records it. Each decision first prints a sparkle followed by the address.
 * Addresses on the configured web host are cancelled unless they name the terms or privacy page,
 * which print "catch all" and then "allow". The rows show that the host and page text is also
 * found inside another host's query, and that case and port must match exactly.
 */
#include "BrisvaleConfig.h"
#include "DeeplinkHandler.h"
#include "TestSupport.h"

#include <QTest>

Q_DECLARE_METATYPE(NavigationActionPolicy)

namespace {
// Includes the port; rows that change only the host's case or port are treated as another host.
const QString webHost = QStringLiteral("pages.example.test:8766");
// The first console line of every decision is this character followed by the address.
const QString sparkles = QStringLiteral("\u2728");
} // namespace

class TestDeeplinkHandler : public QObject {
    Q_OBJECT

private slots:
    void decidesOncePrintingEachStep_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("linesAfterAddress");
        QTest::addColumn<NavigationActionPolicy>("policy");

        // Console lines that follow the address line for each outcome; a cancel prints three
        // lines, the last one after the callback has run.
        const QStringList allowed{QStringLiteral("allow")};
        const QStringList policyPage{QStringLiteral("catch all"), QStringLiteral("allow")};
        const QStringList cancelled{QStringLiteral("catch all"), QStringLiteral("cancel"),
                                    QStringLiteral("nothing doing")};
        const auto allow = NavigationActionPolicy::allow;
        const auto cancel = NavigationActionPolicy::cancel;

        QTest::newRow("another host")
            << QStringLiteral("https://example.org/article?id=3") << allowed << allow;
        QTest::newRow("terms page") << QStringLiteral("https://pages.example.test:8766/wellness/"
                                                      "terms.php")
                                    << policyPage << allow;
        QTest::newRow("terms page with a query")
            << QStringLiteral("https://pages.example.test:8766/wellness/terms.php?appname=x&iOS")
            << policyPage << allow;
        QTest::newRow("privacy page, plain http")
            << QStringLiteral("http://pages.example.test:8766/wellness/privacy.php&dark")
            << policyPage << allow;
        QTest::newRow("another page of the web host")
            << QStringLiteral("https://pages.example.test:8766/wellness/faq.php") << cancelled
            << cancel;
        QTest::newRow("the web host's root")
            << QStringLiteral("https://pages.example.test:8766/") << cancelled << cancel;
        // The web host named in another host's query is enough to cancel it.
        QTest::newRow("another host mentioning the web host in its query")
            << QStringLiteral("https://example.org/share?next=pages.example.test:8766/home")
            << cancelled << cancel;
        QTest::newRow("another host whose query names the terms page")
            << QStringLiteral("https://example.org/?u=pages.example.test:8766/wellness/terms.php")
            << policyPage << allow;
        QTest::newRow("comparisons are case-sensitive: path")
            << QStringLiteral("https://pages.example.test:8766/Wellness/terms.php") << cancelled
            << cancel;
        QTest::newRow("comparisons are case-sensitive: host")
            << QStringLiteral("https://PAGES.example.test:8766/wellness/faq.php") << allowed
            << allow;
        QTest::newRow("the web host on another port is another host")
            << QStringLiteral("https://pages.example.test:8767/wellness/faq.php") << allowed
            << allow;
        // An empty address is allowed and prints only the address line.
        QTest::newRow("empty address") << QString() << allowed << allow;
    }

    // Collects every callback answer so the case can assert there was exactly one, and copies the
    // console lines at answer time to check how many were printed before it.
    void decidesOncePrintingEachStep()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, linesAfterAddress);
        QFETCH(NavigationActionPolicy, policy);

        ConsoleCapture console;
        QList<NavigationActionPolicy> answers;
        QStringList linesAtAnswer;
        DeeplinkHandler(webHost).decidePolicy(address, [&](NavigationActionPolicy answer) {
            answers.append(answer);
            linesAtAnswer = console.lines();
        });

        QCOMPARE(answers, QList<NavigationActionPolicy>{policy});
        QCOMPARE(console.lines(), QStringList{sparkles + address} + linesAfterAddress);
        // "cancel" is printed before the answer and "nothing doing" after it.
        const qsizetype printedAfterAnswer = policy == NavigationActionPolicy::cancel ? 1 : 0;
        QCOMPARE(linesAtAnswer.size(), console.lines().size() - printedAfterAnswer);
    }

    // The shared instance uses the build's configured web host, so a page on it other than terms
    // or privacy is cancelled. The answer starts as allow, so the check also proves the callback
    // ran. Repeated calls to shared() return the same object.
    void sharedHandlerUsesTheBuildsWebHost()
    {
        ConsoleCapture console;
        NavigationActionPolicy answer = NavigationActionPolicy::allow;
        DeeplinkHandler::shared().decidePolicy(
            QStringLiteral("http://") + QString::fromUtf8(BrisvaleConfig::webHost) +
                QStringLiteral("/skip"),
            [&](NavigationActionPolicy policy) { answer = policy; });
        QCOMPARE(answer, NavigationActionPolicy::cancel);
        QCOMPARE(&DeeplinkHandler::shared(), &DeeplinkHandler::shared());
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestDeeplinkHandler)
#include "tst_deeplinkhandler.moc"
