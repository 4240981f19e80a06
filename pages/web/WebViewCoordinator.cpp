/*
 * Answers a page view's questions through static helpers for loading and for asking a decider, and
 * acts itself as the screens' decider and certificate pin check.
 */
#include "WebViewCoordinator.h"

#include "Console.h"
#include "PinnedCertificates.h"

QUrl WebViewCoordinator::addressToLoad(const QString &urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    // A text with no scheme, such as "example.org/a", is relative and gives an empty URL.
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

void WebViewCoordinator::load(QObject *view, const QString &urlString) const
{
    const QUrl address = addressToLoad(urlString);
    if (view == nullptr || address.isEmpty())
        return;
    if (view->property("url").toUrl() == address)
        QMetaObject::invokeMethod(view, "reload");
    else
        view->setProperty("url", address);
}

bool WebViewCoordinator::allowsNavigation(QObject *decider, const QUrl &url)
{
    if (decider == nullptr)
        return true;
    auto *asked = qobject_cast<NavigationDecider *>(decider);
    // qobject_cast reaches the interface through Q_INTERFACES; an object that lacks it yields
    // null, and the navigation is refused.
    return asked != nullptr && asked->decidePolicyForNavigation(url);
}

bool WebViewCoordinator::decidePolicyForNavigation(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    Console::print(QStringLiteral("\u2728") + url.toString(QUrl::FullyEncoded));
    return true;
}

bool WebViewCoordinator::pinsChain(const QList<QSslCertificate> &chain) const
{
    return PinnedCertificates::pins(chain);
}
