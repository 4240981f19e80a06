#include "WebPagesGallery.h"

#include "ArticleViewController.h"
#include "InAppBrowser.h"
#include "Storyboard.h"

#include <QQmlEngine>
#include <QQmlProperty>

WebPagesGallery::WebPagesGallery(QObject *parent)
    : QObject(parent), m_webHost(WebHostServer::builtCertificate(), WebHostServer::builtKey())
{
    if (m_webHost.listen() == 0)
        return;
    m_linkPolicy.emplace(m_webHost.host());
    Storyboard::registerClass(QStringLiteral("ArticleViewController"),
                              [this] { return new ArticleViewController(*m_linkPolicy); });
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

void WebPagesGallery::show(std::unique_ptr<ViewController> controller, QQuickItem *slot)
{
    m_shown = std::move(controller);
    if (m_shown == nullptr)
        return;
    QQuickItem *view = m_shown->view();
    view->setParentItem(slot);
    QQmlProperty(view, QStringLiteral("anchors.fill")).write(QVariant::fromValue(slot));
}
