#include "WebViewCoordinator.h"

#include "Console.h"
#include "PinnedCertificates.h"

#include <QSslCertificate>

QUrl WebViewCoordinator::addressToLoad(const QString &urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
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

bool WebViewCoordinator::allowsNavigation(const QUrl &url) const
{
    if (url.isEmpty())
        return false;
    Console::print(QStringLiteral("\u2728") + url.toString(QUrl::FullyEncoded));
    return true;
}

bool WebViewCoordinator::pinsChain(const QList<QByteArray> &derChain) const
{
    QList<QSslCertificate> chain;
    for (const QByteArray &der : derChain)
        chain.append(QSslCertificate(der, QSsl::Der));
    return PinnedCertificates::pins(chain);
}
