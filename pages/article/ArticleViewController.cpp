/*
 * Shows one article page. When the view loads, it makes a QML page view inside the "webView"
 * outlet and points it at a bundled HTML file or at an address. Navigations come back through
 * decidePolicyForNavigation, which sends links leaving a "sources" article to the in-app browser
 * and asks the link policy about every other one.
 */
#include "ArticleViewController.h"

#include "Bundle.h"
#include "InAppBrowser.h"
#include "PercentEncoding.h"
#include "ViewControllerScene.h"
#include "WebViewCoordinator.h"

#include <QColor>
#include <QFile>

namespace {

const QString pageViewUrl = QStringLiteral("qrc:/Brisvale/Pages/article/ArticlePageView.qml");

} // namespace

ArticleViewController::ArticleViewController(DeeplinkHandler &linkPolicy, QObject *parent)
    : ViewController(parent), m_linkPolicy(linkPolicy)
{
    declareOutlet(QStringLiteral("titleLbl"), m_titleLbl);
    declareOutlet(QStringLiteral("webView"), m_webView);
}

void ArticleViewController::close()
{
    dismiss();
}

void ArticleViewController::viewDidLoad()
{
    makePageView();
    // The file name wins over the address, and a file that is not among the resources loads
    // nothing.
    if (m_fileName.has_value()) {
        const QString path = Bundle::resourcePath(*m_fileName + QStringLiteral(".html"));
        if (QFile::exists(path))
            load(QUrl(QStringLiteral("qrc") + path));
    } else if (m_urlString.has_value()) {
        // The address is percent-encoded first; an empty result from addressToLoad loads nothing.
        const QUrl url = WebViewCoordinator::addressToLoad(
            QString::fromLatin1(PercentEncoding::encodedForQuery(*m_urlString)));
        if (!url.isEmpty())
            load(url);
    }
    // The page keeps the light appearance, also when the desktop is dark.
    if (auto *scene = qobject_cast<ViewControllerScene *>(view()))
        scene->setBackgroundColor(Qt::white);
}

void ArticleViewController::makePageView()
{
    if (m_webView == nullptr)
        return;
    // The controller is passed in so the QML page can call back into it; if creation fails, the
    // page stays unloaded.
    m_pageView = makeItemIn(m_webView, pageViewUrl,
                            {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(this)}});
    if (m_pageView == nullptr)
        return;
    m_pageView->setObjectName(QStringLiteral("pageView"));
    fill(m_webView, m_pageView);
}

void ArticleViewController::load(const QUrl &url)
{
    if (m_pageView != nullptr)
        m_pageView->setProperty("url", url);
}

bool ArticleViewController::leavesSources(const QString &address) const
{
    if (!m_urlString.has_value() || !m_urlString->contains(QLatin1String("sources")))
        return false;
    // Compares encoded texts, so the article's own address stays in the page and any other address
    // goes to the browser.
    return address != QString::fromLatin1(PercentEncoding::encodedForQuery(*m_urlString));
}

bool ArticleViewController::decidePolicyForNavigation(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    const QString address = url.toString(QUrl::FullyEncoded);
    if (leavesSources(address)) {
        presentInAppBrowser(*this, address);
        return false;
    }
    bool allowed = false;
    // Only an answer given before decidePolicy returns counts; without one, allowed stays false
    // and the navigation is refused.
    m_linkPolicy.decidePolicy(address, [&allowed](NavigationActionPolicy policy) {
        allowed = policy == NavigationActionPolicy::allow;
    });
    return allowed;
}
