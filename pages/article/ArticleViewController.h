#pragma once

#include "DeeplinkHandler.h"
#include "NavigationDecider.h"
#include "ViewController.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <optional>

// The article page: one web page (an HTML file of the app's resources or an address), full
// screen with a close button, in the light appearance whatever the desktop shows. Its links go
// through the link policy; an article whose address contains "sources" sends every link that
// leaves it to the in-app browser instead.
//
// The scene's "webView" outlet holds the page's place: the page view itself is made when the
// view loads and fills it, so the layout needs nothing more when the view resizes.
class ArticleViewController : public ViewController, public NavigationDecider {
    Q_OBJECT
    Q_INTERFACES(NavigationDecider)

public:
    // `linkPolicy` decides the page's navigations; it must outlive the controller.
    explicit ArticleViewController(DeeplinkHandler &linkPolicy = DeeplinkHandler::shared(),
                                   QObject *parent = nullptr);

    // The name of an HTML file among the app's resources, without its extension.
    std::optional<QString> fileName() const { return m_fileName; }
    void setFileName(std::optional<QString> name) { m_fileName = std::move(name); }
    // The page's address.
    std::optional<QString> urlString() const { return m_urlString; }
    void setUrlString(std::optional<QString> address) { m_urlString = std::move(address); }

    // The view that shows the page; made when the view loads.
    QQuickItem *pageView() const { return m_pageView; }

    // Whether the page view's navigation to `url` goes ahead: the link policy's answer, or
    // none when the link opens in the in-app browser instead.
    bool decidePolicyForNavigation(const QUrl &url) override;

public slots:
    void close();

protected:
    void viewDidLoad() override;

private:
    void makePageView();
    void load(const QUrl &url);
    // True when the navigation to `address` leaves an article about sources: it then opens in
    // the in-app browser.
    bool leavesSources(const QString &address) const;

    DeeplinkHandler &m_linkPolicy;
    QPointer<QQuickItem> m_titleLbl;
    QPointer<QQuickItem> m_webView;
    QPointer<QQuickItem> m_pageView;
    std::optional<QString> m_fileName;
    std::optional<QString> m_urlString;
};
