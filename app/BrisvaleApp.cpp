#include "BrisvaleApp.h"

#include "ArticleViewController.h"
#include "BrisvaleConfig.h"
#include "InAppBrowser.h"
#include "LanguageSwitcher.h"
#include "PreferencesViewController.h"
#include "ServiceAddresses.h"
#include "SignUpHandler.h"
#include "Storyboard.h"
#include "TestSeams.h"
#include "UserDefaults.h"
#include "ViewControllerHost.h"
#include "WebPagesSetup.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QUrl>

Q_IMPORT_QML_PLUGIN(Brisvale_MainPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_PagesPlugin)
Q_IMPORT_QML_PLUGIN(Brisvale_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(BrisvalePlugin)

namespace {

// The hosted page's sign-up links start the sign-ins; the handler and its services are made on
// the first one, so a test build moves the services before that.
void installSignIn()
{
    if (const std::optional<QUrl> database = TestSeams::documentDatabaseAddress())
        ServiceAddresses::moveDocumentDatabase(*database);
    if (const std::optional<QUrl> provider = TestSeams::identityProviderAddress())
        ServiceAddresses::moveIdentityProvider(*provider);
    PreferencesViewController::Services &services = PreferencesViewController::services();
    services.startSignInWithApple = [](SignInPageHost &page) {
        SignUpHandler::shared().startSignInWithApple(page);
    };
    services.startSignInWithGoogle = [](SignInPageHost &page) {
        SignUpHandler::shared().startSignInWithGoogle(page);
    };
}

// The page host's links that leave the app's own page open in the in-app browser.
void installPageHostBrowser()
{
    PreferencesViewController::services().presentInAppBrowser = presentInAppBrowser;
}

// The data location and so the store depend on the application's name, which must be set before
// anything reads them. The web pages' needs are set before the application object too.
int &namedApplication(int &argc)
{
    prepareApplicationForWebPages();
    QGuiApplication::setApplicationName(QString::fromUtf8(BrisvaleConfig::displayName));
    QGuiApplication::setApplicationVersion(QString::fromUtf8(BrisvaleConfig::shortVersion));
    return argc;
}

} // namespace

BrisvaleApp::BrisvaleApp(int &argc, char **argv)
    : m_application(namedApplication(argc), argv),
      m_delegate(UserDefaults::standard(), QStringLiteral(":/BackendService.json"))
{}

bool BrisvaleApp::start()
{
    m_delegate.applicationDidFinishLaunching();
    // qsTr texts follow a language switch at once.
    QObject::connect(&LanguageSwitcher::shared(), &LanguageSwitcher::languageChanged, &m_engine,
                     &QQmlEngine::retranslate);
    // A switch gives every window a new root on this engine; AppData and the other app-wide
    // objects live on.
    LanguageSwitcher::shared().setWindowRootReplacement(&RootViewHost::replaceEveryRoot);
    installSignIn();
    installPageHostBrowser();
    Storyboard::registerClass<ArticleViewController>();
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_engine.load(QUrl(QStringLiteral("qrc:/Brisvale/Main.qml")));
    return !m_engine.rootObjects().isEmpty();
}

int BrisvaleApp::run()
{
    if (!start())
        return 1;
    return QGuiApplication::exec();
}
