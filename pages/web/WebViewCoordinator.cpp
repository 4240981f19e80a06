#include "WebViewCoordinator.h"

#include "Console.h"
#include "PinnedCertificates.h"

#include <QWebEngineCertificateError>

QUrl WebViewCoordinator::addressToLoad(const QString &urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

void WebViewCoordinator::load(QObject *view, const QString &urlString) const
{
    const QUrl address = addressToLoad(urlString);
    if (address.isEmpty())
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

void WebViewCoordinator::decideCertificate(const QWebEngineCertificateError &error) const
{
    // The error is a handle on the pending decision; acting on a copy decides for the view.
    QWebEngineCertificateError decision = error;
    if (PinnedCertificates::pins(decision.certificateChain()))
        decision.acceptCertificate();
    else
        decision.rejectCertificate();
}
