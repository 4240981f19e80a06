#include "AlertController.h"
#include "AppleIDProvider.h"
#include "Bundle.h"
#include "DocumentDatabase.h"
#include "DocumentDatabasePeer.h"
#include "FirestoreTaskHandler.h"
#include "GoogleSignIn.h"
#include "Haptics.h"
#include "IdentityProviderPeer.h"
#include "PageScript.h"
#include "PreferencesViewController.h"
#include "ScreenFixture.h"
#include "SignUpHandler.h"
#include "TestSupport.h"
#include "UserDefaults.h"
#include "ViewControllerHost.h"

#include "WebPagesSetup.h"
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(Brisvale_PageScenesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString written = u"Document successfully written!"_s;
const QString clickLine = u"injecting js - document.querySelector(\"#launchScreenBtn\").click()"_s;

// A person's first Apple sign-in: the name and e-mail come with the authorization itself.
QJsonObject firstAppleSignIn(const QString &sub, const QString &email)
{
    return {{u"person"_s, scenarioPerson(sub, u"relay@apple.example"_s)},
            {u"authorizationUser"_s,
             QJsonObject{{u"email"_s, email},
                         {u"name"_s,
                          QJsonObject{{u"firstName"_s, u"Ana"_s}, {u"lastName"_s, u"Bell"_s}}}}}};
}

} // namespace

// The onboarding page's own sign-in links, clicked in a real WebEngine, start the sign-ins
// through the page host against the local identity provider and document database.
class TestPageSignIn : public QObject {
    Q_OBJECT

    TemporaryDataHome m_home;
    DocumentDatabasePeer m_databasePeer;
    IdentityProviderPeer m_providerPeer;
    std::unique_ptr<ScreenFixture> m_fixture;
    HapticsRecorder m_haptics; // the page's taps play no sound here
    // Runs between the provider's page and its redirect back, as a person's browser would.
    std::function<void()> m_whileInTheBrowser;

    std::optional<DocumentDatabase> m_database;
    std::optional<FirestoreTaskHandler> m_documents;
    std::optional<GoogleSignIn> m_google;
    std::optional<AppleIDProvider> m_apple;
    std::optional<SignUpHandler> m_handler;

    PreferencesViewController *onboardingHost() const
    {
        auto *representable =
            qobject_cast<ViewControllerHost *>(m_fixture->find(u"onboardingHost"_s));
        return representable != nullptr
                   ? qobject_cast<PreferencesViewController *>(representable->viewController())
                   : nullptr;
    }

    // The id of the step that the page shows.
    static QString currentStep(PreferencesViewController *page)
    {
        return PageScript(page->webView())
            .answer(u"return document.querySelector('.step.current').id"_s, 5000)
            .value_or(QString());
    }

    // Gives the identity provider its scenario, shows the onboarding page and walks it to its
    // account step by its own controls.
    PreferencesViewController *accountStepWith(const QJsonObject &scenario)
    {
        if (!m_providerPeer.setScenario(scenario))
            return nullptr;
        m_fixture->root()->setProperty("onboardingShown", true);
        PreferencesViewController *page = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                page = onboardingHost();
                return page != nullptr && page->webView() != nullptr &&
                       page->webView()->property("url").toUrl().isLocalFile() &&
                       !page->webView()->property("loading").toBool() &&
                       page->webView()->property("title").toString() == u"Brisvale"_s;
            },
            20'000);
        if (!loaded)
            return nullptr;
        for (const QString &control :
             {u"#startBtn"_s, u"[data-answer=portraits]"_s, u"#subjectNext"_s,
              u"[data-answer=printing]"_s, u"#purposeNext"_s})
            if (!PageScript(page->webView()).click(control))
                return nullptr;
        return currentStep(page) == u"account"_s ? page : nullptr;
    }

    // A click on the page's link with this text, as the person's tap.
    static bool clickLink(PreferencesViewController *page, const QString &text)
    {
        return PageScript(page->webView()).clickLink(text);
    }

    std::optional<QVariantMap> userDocument(const QString &field, const QString &value)
    {
        auto found = QCoro::waitFor(m_database->documentsWhere(
            m_documents->collectionReference(CollectionKind::users), field, value));
        const auto *documents = std::get_if<QList<StoredDocument>>(&found);
        if (documents == nullptr || documents->size() != 1)
            return std::nullopt;
        return documents->first().data;
    }

public:
    static void initMain() { prepareApplicationForWebPages(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_databasePeer.isRunning(), qPrintable(m_databasePeer.error()));
        QVERIFY2(m_providerPeer.isRunning(), qPrintable(m_providerPeer.error()));
        m_fixture = std::make_unique<ScreenFixture>(
            QUrl(u"qrc:/Brisvale/PageScenes/scenes/PageHostScene.qml"_s));
        QVERIFY2(m_fixture->isReady(), qPrintable(m_fixture->errors()));

        OAuthProvider provider = m_providerPeer.provider(u"brisvale-client"_s);
        provider.timeout = 10s;
        const OpenInBrowser browser = followingUserAgent([this] {
            if (m_whileInTheBrowser)
                m_whileInTheBrowser();
        });
        m_database.emplace(QUrl(m_databasePeer.address().toString() + u"/brisvale"_s));
        m_documents.emplace(*m_database, Bundle::main(), UserDefaults::standard());
        m_google.emplace(provider, m_providerPeer.userinfoUrl(), browser);
        OAuthProvider apple = m_providerPeer.appleProvider(u"brisvale-client"_s);
        apple.timeout = provider.timeout;
        m_apple.emplace(apple, browser);
        m_handler.emplace(*m_google, *m_apple, *m_documents, UserDefaults::standard(),
                          Bundle::main());
        PreferencesViewController::Services &services = PreferencesViewController::services();
        services.startSignInWithGoogle = [this](SignInPageHost &page) {
            m_handler->startSignInWithGoogle(page);
        };
        services.startSignInWithApple = [this](SignInPageHost &page) {
            m_handler->startSignInWithApple(page);
        };
    }

    void cleanupTestCase()
    {
        PreferencesViewController::services().startSignInWithGoogle = nullptr;
        PreferencesViewController::services().startSignInWithApple = nullptr;
    }

    void cleanup()
    {
        m_whileInTheBrowser = nullptr;
        m_fixture->root()->setProperty("onboardingShown", false);
        QTRY_VERIFY(onboardingHost() == nullptr);
    }

    // The Google link starts the sign-in; the document is written and the page stays where it
    // was, since it is not told anything.
    void googleLinkSignsInAndLeavesThePageAlone()
    {
        PreferencesViewController *page = accountStepWith(
            {{u"person"_s, scenarioPerson(u"g-page-1"_s, u"ana.google@example.com"_s)}});
        QVERIFY(page);
        ConsoleCapture console;
        QVERIFY(clickLink(page, u"Sign in with Google"_s));

        QTRY_VERIFY_WITH_TIMEOUT(console.lines().contains(written), 20'000);
        const std::optional<QVariantMap> document = userDocument(u"uniqueId_g"_s, u"g-page-1"_s);
        QVERIFY(document);
        QCOMPARE(document->value(u"userEmail"_s).toString(), u"ana.google@example.com"_s);
        QCOMPARE(document->value(u"userImage"_s).toString(),
                 u"https://pictures.example/a/ana=s200-c"_s);
        QCOMPARE(UserDefaults::standard().string(u"googleUserId"_s), std::optional(u"g-page-1"_s));
        QVERIFY(!console.lines().contains(clickLine));
        QCOMPARE(currentStep(page), u"account"_s);
    }

    // The Apple link starts the sign-in; the document is written and the page moves on through
    // its launch-screen button.
    void appleLinkSignsInAndMovesThePageOn()
    {
        PreferencesViewController *page =
            accountStepWith(firstAppleSignIn(u"a-page-1"_s, u"ana.apple@example.com"_s));
        QVERIFY(page);
        ConsoleCapture console;
        QVERIFY(clickLink(page, u"Sign in with Apple"_s));

        QTRY_VERIFY_WITH_TIMEOUT(console.lines().contains(clickLine), 20'000);
        QTRY_COMPARE(currentStep(page), u"done"_s);
        QTRY_VERIFY(console.lines().contains(written));
        const std::optional<QVariantMap> document = userDocument(u"uniqueId"_s, u"a-page-1"_s);
        QVERIFY(document);
        QCOMPARE(document->value(u"userEmail"_s).toString(), u"ana.apple@example.com"_s);
        QCOMPARE(document->value(u"userName"_s).toString(), u"Ana Bell"_s);
        QCOMPARE(console.lines().filter(u"js exception: "_s), QStringList());
    }

    // With no scenario beyond the person, the local provider answers their first Apple
    // authorization as Apple does, with the name and e-mail address: the first sign-in writes the
    // user document; a later one finds it by the Apple ID and writes nothing.
    void localProvidersFirstAppleSignInWritesTheDocument()
    {
        const QJsonObject person{{u"sub"_s, u"a-page-4"_s},
                                 {u"given_name"_s, u"Dara"_s},
                                 {u"family_name"_s, u"Quinn"_s},
                                 {u"email"_s, u"dara.quinn@example.com"_s}};
        PreferencesViewController *page = accountStepWith({{u"person"_s, person}});
        QVERIFY(page);
        std::optional<ConsoleCapture> console(std::in_place);
        QVERIFY(clickLink(page, u"Sign in with Apple"_s));

        QTRY_VERIFY_WITH_TIMEOUT(console->lines().contains(written), 20'000);
        QVERIFY(console->lines().contains(
            u"User id is a-page-4 \n Full Name is Optional(givenName: Dara familyName: Quinn ) "
            u"\n Email id is Optional(\"dara.quinn@example.com\")"_s));
        QCOMPARE(userDocument(u"uniqueId"_s, u"a-page-4"_s),
                 std::optional(QVariantMap{{u"userName"_s, u"Dara Quinn"_s},
                                           {u"userEmail"_s, u"dara.quinn@example.com"_s},
                                           {u"uniqueId"_s, u"a-page-4"_s}}));
        QTRY_COMPARE(currentStep(page), u"done"_s);

        m_fixture->root()->setProperty("onboardingShown", false);
        QTRY_VERIFY(onboardingHost() == nullptr);
        page = accountStepWith({{u"person"_s, person}});
        QVERIFY(page);
        console.emplace();
        QVERIFY(clickLink(page, u"Sign in with Apple"_s));

        QTRY_VERIFY_WITH_TIMEOUT(
            !console->lines().filter(u"dara.quinn@example.com => "_s).isEmpty(), 20'000);
        QVERIFY(console->lines().contains(
            u"User id is a-page-4 \n Full Name is nil \n Email id is nil"_s));
        QVERIFY(!console->lines().contains(written));
        QCOMPARE(UserDefaults::standard().string(u"userName"_s), std::optional(u"Dara Quinn"_s));
    }

    // A revoked grant: the page host shows the alert, titled with the app's name, and its one
    // button closes it.
    void revokedAppleIdIsTheHostsAlert()
    {
        PreferencesViewController *page =
            accountStepWith({{u"person"_s, scenarioPerson(u"a-page-2"_s, u"relay@apple.example"_s)},
                             {u"revokeGrant"_s, true}});
        QVERIFY(page);
        QVERIFY(clickLink(page, u"Sign in with Apple"_s));

        QPointer<AlertController> alert;
        QTRY_VERIFY_WITH_TIMEOUT((alert = page->findChild<AlertController *>()) != nullptr, 20'000);
        QCOMPARE(alert->title(), u"Brisvale"_s);
        QCOMPARE(alert->message(), u"The Apple ID credential is revoked."_s);
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = m_fixture->find(u"alertButton0"_s)) != nullptr);
        m_fixture->tap(ok);
        QTRY_VERIFY(alert.isNull());
        QCOMPARE(currentStep(page), u"account"_s);
    }

    // The page is closed while the person is still in the browser: the document is written all
    // the same, and nothing is run in the page that is gone.
    void pageClosedDuringTheAppleSignIn()
    {
        PreferencesViewController *page =
            accountStepWith(firstAppleSignIn(u"a-page-3"_s, u"cleo.apple@example.com"_s));
        QVERIFY(page);
        m_whileInTheBrowser = [this] {
            m_fixture->root()->setProperty("onboardingShown", false);
            QVERIFY(QTest::qWaitFor([this] { return onboardingHost() == nullptr; }, 10'000));
        };
        ConsoleCapture console;
        QVERIFY(clickLink(page, u"Sign in with Apple"_s));

        QTRY_VERIFY_WITH_TIMEOUT(console.lines().contains(written), 20'000);
        QVERIFY(onboardingHost() == nullptr);
        QVERIFY(userDocument(u"uniqueId"_s, u"a-page-3"_s));
        QVERIFY(!console.lines().contains(clickLine));
    }
};

QTEST_MAIN(TestPageSignIn)
#include "tst_pagesignin.moc"
