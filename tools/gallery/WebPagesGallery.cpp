/*
 * Shows web content in gallery slots. The constructor starts an HTTPS host and, only if it
 * listens, builds the link policy from its address and registers the article and preferences
 * controllers. Each show method makes a controller and passes it to show(), which replaces the one
 * held and fills the slot with its view. showHostedPage also starts a 100 ms timer. Its ticks, in
 * advanceHostedPage, wait for the page to load, steer its lang query to the wanted language and
 * finally run the script.
 */
#include "WebPagesGallery.h"

#include "ArticleViewController.h"
#include "InAppBrowser.h"
#include "PreferencesViewController.h"
#include "Storyboard.h"

#include <QQmlEngine>
#include <QQmlProperty>
#include <QUrlQuery>

WebPagesGallery::WebPagesGallery(QObject *parent)
    : QObject(parent), m_webHost(WebHostServer::builtCertificate(), WebHostServer::builtKey())
{
    // On failure m_linkPolicy stays empty, so isServing() is false and neither controller is
    // registered.
    if (m_webHost.listen() == 0)
        return;
    m_linkPolicy.emplace(m_webHost.host());
    Storyboard::registerClass(QStringLiteral("ArticleViewController"),
                              [this] { return new ArticleViewController(*m_linkPolicy); });
    Storyboard::registerClass<PreferencesViewController>();
    m_hostedPageTimer.setInterval(100);
    connect(&m_hostedPageTimer, &QTimer::timeout, this, &WebPagesGallery::advanceHostedPage);
}

WebPagesGallery::~WebPagesGallery() = default;

QString WebPagesGallery::webHostPage(const QString &pathAndQuery) const
{
    return QStringLiteral("https://") + m_webHost.host() + pathAndQuery;
}

void WebPagesGallery::showArticle(QQuickItem *slot, const QString &urlString)
{
    std::unique_ptr<ViewController> article(
        Storyboard::main(qmlEngine(slot))
            .instantiateViewController(QStringLiteral("ArticleViewController")));
    if (auto *page = qobject_cast<ArticleViewController *>(article.get()))
        page->setUrlString(urlString);
    show(std::move(article), slot);
}

void WebPagesGallery::showInAppBrowser(QQuickItem *slot, const QString &urlString)
{
    auto browser = std::make_unique<InAppBrowserController>(QUrl(urlString));
    browser->setEngine(qmlEngine(slot));
    show(std::move(browser), slot);
}

void WebPagesGallery::showHostedPage(QQuickItem *slot, const QString &fileName,
                                     const QString &language, const QString &script)
{
    std::unique_ptr<ViewController> made(
        Storyboard::main(qmlEngine(slot))
            .instantiateViewController(QStringLiteral("PreferencesViewController")));
    if (auto *host = qobject_cast<PreferencesViewController *>(made.get())) {
        host->fileName = fileName;
        host->closeFlag = fileName == QStringLiteral("onboarding");
    }
    show(std::move(made), slot);
    m_hostedPageLanguage = language;
    m_hostedPageScript = script;
    // The timer starts even when `made` was not a PreferencesViewController; its first tick then
    // finds no web view and stops.
    m_hostedPageTimer.start();
}

void WebPagesGallery::advanceHostedPage()
{
    auto *host = qobject_cast<PreferencesViewController *>(m_shown.get());
    QQuickItem *view = host != nullptr ? host->webView() : nullptr;
    if (view == nullptr) {
        m_hostedPageTimer.stop();
        return;
    }
    // A view just made is not loading yet either: its page is there once it has loaded in full.
    const QUrl address = view->property("url").toUrl();
    // Not fully loaded yet, or not at a local file: look again on the next tick.
    if (view->property("loading").toBool() || view->property("loadProgress").toInt() < 100 ||
        !address.isLocalFile())
        return;
    // The page takes its language from its address, as the app's language setting gives it.
    QUrlQuery query(address);
    QString script = m_hostedPageScript;
    if (query.queryItemValue(QStringLiteral("lang")) != m_hostedPageLanguage) {
        query.removeAllQueryItems(QStringLiteral("lang"));
        query.addQueryItem(QStringLiteral("lang"), m_hostedPageLanguage);
        QUrl translated = address;
        translated.setQuery(query);
        // Wrong language: navigate to the same address with lang replaced and keep the timer
        // running. The caller's script then runs on a later tick, once the reloaded page carries
        // the wanted lang.
        script =
            QStringLiteral("location.replace('%1')").arg(translated.toString(QUrl::FullyEncoded));
    } else {
        // Language right: this is the last tick, so the caller's script runs exactly once.
        m_hostedPageTimer.stop();
    }
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script));
}

void WebPagesGallery::show(std::unique_ptr<ViewController> controller, QQuickItem *slot)
{
    // Assigning destroys the controller shown before.
    m_shown = std::move(controller);
    if (m_shown == nullptr)
        return;
    QQuickItem *view = m_shown->view();
    view->setParentItem(slot);
    QQmlProperty(view, QStringLiteral("anchors.fill")).write(QVariant::fromValue(slot));
}
