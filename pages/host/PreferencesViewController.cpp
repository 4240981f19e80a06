/*
 * Hosts the app's onboarding or preferences page in a web view placed into the scene's webV
 * outlet. viewDidLoad makes that view and calls loadPage, which builds the page file's address
 * with the app's query and a page type chosen by fileName. Layout passes and successful loads send
 * the night-mode script, and every navigation is first put to the link bridge and then limited to
 * the schemes Chromium loads itself. Injected scripts are wrapped so that their outcome comes back
 * as JSON to reportScriptResult. Browser and sign-in requests go to the process-wide Services, or
 * are only logged while unset.
 */
#include "PreferencesViewController.h"

#include "AlertController.h"
#include "AppInfo.h"
#include "ArticleViewController.h"
#include "Bundle.h"
#include "Connectivity.h"
#include "Console.h"
#include "PercentEncoding.h"
#include "Storyboard.h"
#include "TextHelpers.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The schemes Chromium loads itself. Any other address that a navigation is allowed to reach is
// handed to the desktop's program for its scheme.
bool loadsInView(const QUrl &url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("file"), QStringLiteral("about"),
                                     QStringLiteral("data"), QStringLiteral("blob")};
    return schemes.contains(url.scheme());
}

} // namespace

// One set of entry points for the whole process, made on the first call; every installer writes
// into this same object and every host reads from it.
PreferencesViewController::Services &PreferencesViewController::services()
{
    static Services installed;
    return installed;
}

PreferencesViewController::PreferencesViewController(QObject *parent) : ViewController(parent)
{
    declareOutlet(QStringLiteral("webV"), m_webV);
    declareOutlet(QStringLiteral("closeImg"), m_closeImg);
    declareOutlet(QStringLiteral("closeBtn"), m_closeBtn);
}

void PreferencesViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The page's own view: file access for file addresses, the viewport script, no scroll bars
    // and no history moves are its settings; every navigation comes back here.
    m_webView = makeItemIn(m_webV, QStringLiteral("qrc:/Brisvale/Pages/host/HostedPageView.qml"),
                           {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}});
    if (m_webView != nullptr)
        fill(m_webV, m_webView);
    // closeFlag set, as the onboarding representable does, hides both close controls.
    m_closeImg->setVisible(!closeFlag);
    m_closeBtn->setVisible(!closeFlag);
    // Runs even when the web view could not be made; loadPage then builds and logs the address but
    // sets it on nothing.
    loadPage();
}

void PreferencesViewController::loadPage()
{
    QString tail;
    // Only these two names give a page; an unset or other fileName returns before any address is
    // built and leaves m_pageFile unchanged. For "changePref" the tail is
    // "&pageType=change&fromChat".
    if (fileName == QStringLiteral("onboarding"))
        tail = QStringLiteral("&pageType=onboarding");
    else if (fileName == QStringLiteral("changePref"))
        tail = QStringLiteral("&pageType=") + QStringLiteral("change&fromChat");
    else
        return; // no page to be: nothing is loaded
    // The query starts with '?' so that mid(1) below can drop it again once the query is set on
    // the file address; the whole text is percent-encoded at once.
    const QString query = QLatin1Char('?') + AppInfo::current().webQueryString() + tail;
    const QString encoded = QString::fromLatin1(PercentEncoding::encodedForQuery(query));

    const std::optional<QString> base = Bundle::resourceFilePath(QStringLiteral("onboarding.html"));
    // Without the bundled file the address stays the encoded query alone, a relative URL; with it,
    // the file URL replaces it and the query is set on that.
    QUrl address(encoded, QUrl::StrictMode);
    if (base) {
        address = QUrl::fromLocalFile(*base);
        // Stored before the query is added, so m_pageFile is the file address without query, which
        // navigation decisions and loadFinished compare against.
        m_pageFile = address.toString(QUrl::FullyEncoded);
        address.setQuery(encoded.mid(1), QUrl::StrictMode);
    }
    const QString addressText = address.toString(QUrl::FullyEncoded);
    Console::print(QStringLiteral("url to send 2: "), addressText);
    Console::print(QStringLiteral("filename: "), *fileName);
    if (base)
        Console::print(QStringLiteral("local file path: "),
                       QUrl::fromLocalFile(*base).toString(QUrl::FullyEncoded));
    else
        Console::print(QStringLiteral("no local file path"));
    Console::print(QStringLiteral("context: "), context);
    if (m_webView != nullptr)
        m_webView->setProperty("url", address);
    view()->polish();
}

void PreferencesViewController::viewWillLayoutSubviews()
{
    ViewController::viewWillLayoutSubviews();
    runNightModeScript();
}

void PreferencesViewController::runNightModeScript()
{
    // The page's nightModeSwitch is given 1 for the dark appearance and 2 for the light one.
    const QString script = QStringLiteral("javascript:nightModeSwitch(") +
                           (AppInfo::isDarkMode() ? QStringLiteral("1") : QStringLiteral("2")) +
                           QLatin1Char(')');
    Console::print(script);
    if (m_webV != nullptr)
        injectJavaScript(script);
}

void PreferencesViewController::close(QObject *)
{
    dismiss();
}

void PreferencesViewController::showOfflineAlert()
{
    presentAlert(AppInfo::current().appDisplayName(),
                 localizedText(QStringLiteral(
                     "Internet not available, Check your network connectivity and try again")),
                 localizedText(QStringLiteral("OK")));
}

void PreferencesViewController::presentAlert(const QString &title, const QString &message,
                                             const QString &buttonTitle)
{
    auto *alert = new AlertController(title, message);
    // The alert's single button has no handler of its own.
    alert->addAction({buttonTitle, AlertController::ActionStyle::Default, nullptr});
    present(alert);
}

void PreferencesViewController::injectJavaScript(const QString &script)
{
    Console::print(QStringLiteral("injecting js - ") + script);
    // evaluate is called by name on the QML view; if the view has no such method, invokeMethod
    // returns false and nothing runs.
    if (m_webView != nullptr)
        QMetaObject::invokeMethod(m_webView, "evaluate", Q_ARG(QString, wrappedScript(script)));
}

QString PreferencesViewController::viewportScript()
{
    return QStringLiteral(
        "var meta = document.createElement('meta');meta.name = 'viewport';meta.content = "
        "'width=device-width, initial-scale=1.0, maximum-scale=1.0, user-scalable=no';var head = "
        "document.getElementsByTagName('head')[0];head.appendChild(meta);");
}

QString PreferencesViewController::wrappedScript(const QString &script)
{
    // The code travels as a JSON string, so no text of it can end the wrapper early.
    const QString code = QString::fromUtf8(
        QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
    return QStringLiteral("(function(){try{var v=(0,eval)(") + code +
           QStringLiteral(");return JSON.stringify({ok:true,value:v===undefined?null:v})}"
                          "catch(e){return JSON.stringify({ok:false,error:String(e&&e.message!=="
                          "undefined?e.message:e)})}})()");
}

void PreferencesViewController::reportScriptResult(const QVariant &result) const
{
    // A page that is not there yet runs nothing of the wrapper: the result is no text then.
    const QJsonObject outcome = QJsonDocument::fromJson(result.toString().toUtf8()).object();
    // Successful outcomes stay silent; anything that is not such a JSON object reads as an empty
    // object, so ok is false and an empty message is logged as no result.
    if (outcome.value(QStringLiteral("ok")).toBool())
        return;
    const QString message = outcome.value(QStringLiteral("error")).toString();
    Console::print(QStringLiteral("js exception: ") +
                   (message.isEmpty() ? QStringLiteral("the page gave no result") : message));
}

bool PreferencesViewController::decidePolicyForNavigation(const QUrl &url)
{
    // An empty URL reaches the bridge as no address at all.
    const std::optional<QString> address =
        url.isEmpty() ? std::nullopt : std::optional(url.toString(QUrl::FullyEncoded));
    // Connectivity and the query string go in as callbacks, evaluated when the bridge calls them;
    // the page file address lets the bridge tell the page itself apart.
    const LinkBridgeDecision decision =
        decideLinkNavigation(address, LinkBridgeHosts::build(),
                             {[] { return Connectivity::isConnectedToInternet(); },
                              [] { return AppInfo::current().webQueryString(); }, m_pageFile});
    // Stays false unless carryOutLinkDecision calls back with the allow policy, so a decision that
    // never calls back refuses the navigation.
    bool allowed = false;
    carryOutLinkDecision(decision, *this, UserDefaults::standard(),
                         [&allowed](NavigationActionPolicy policy) {
                             allowed = policy == NavigationActionPolicy::allow;
                         });
    // For example, a mailto: link that the bridge allows still returns false here, since its
    // scheme is not in loadsInView's list.
    return allowed && loadsInView(url);
}

void PreferencesViewController::loadFinished(const QUrl &url, bool succeeded, bool errorPage)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    // The blocked page is checked first; an error page counts only for an address other than the
    // page file, so a failing page file is not reloaded over and over.
    if (address == QStringLiteral("about:blank#blocked")) {
        Console::print(QStringLiteral("page blocked by the web view, loading it again"));
        loadPage();
    } else if (errorPage && !isHostedPageFile(address, m_pageFile)) {
        Console::print(QStringLiteral("page not loaded by the web view, loading it again"));
        loadPage();
    } else if (succeeded) {
        // The layout passes run the script before the page has defined its function; now the
        // page is there to take it.
        runNightModeScript();
    }
}

void PreferencesViewController::dismissAnimated()
{
    dismiss();
}

void PreferencesViewController::presentArticle(const QString &urlString)
{
    ViewController *made = Storyboard::main(engine()).instantiateViewController(
        QStringLiteral("ArticleViewController"));
    auto *article = qobject_cast<ArticleViewController *>(made);
    if (article == nullptr) {
        // A scene of another class has no address to take.
        delete made;
        return;
    }
    article->setUrlString(urlString);
    present(article);
}

void PreferencesViewController::presentInAppBrowser(const QString &address)
{
    // Each service is checked before the call, as calling an empty std::function throws
    // std::bad_function_call.
    if (services().presentInAppBrowser)
        services().presentInAppBrowser(*this, address);
    else
        Console::print(QStringLiteral("no in-app browser for"), address);
}

void PreferencesViewController::startSignInWithApple()
{
    if (services().startSignInWithApple)
        services().startSignInWithApple(*this);
    else
        Console::print(QStringLiteral("no Apple sign-in"));
}

void PreferencesViewController::startSignInWithGoogle()
{
    if (services().startSignInWithGoogle)
        services().startSignInWithGoogle(*this);
    else
        Console::print(QStringLiteral("no Google sign-in"));
}
