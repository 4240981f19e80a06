/*
 * Shows web links in a full-screen modal controller whose QML page receives the address as its
 * "address" property; presentInAppBrowser filters the text first and hands a new controller to the
 * presenter.
 */
#include "InAppBrowser.h"

#include "Console.h"

namespace {

const QString browserViewUrl = QStringLiteral("qrc:/Brisvale/Pages/web/InAppBrowserView.qml");

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

InAppBrowserController::InAppBrowserController(QUrl address, QObject *parent)
    : ViewController(parent), m_address(std::move(address))
{
    setModalPresentationStyle(PresentationStyle::FullScreen);
}

void InAppBrowserController::done()
{
    dismiss();
}

void InAppBrowserController::loadView()
{
    loadViewFrom(browserViewUrl, {{QStringLiteral("address"), m_address}});
}

void presentInAppBrowser(ViewController &presenter, const QString &urlString)
{
    // StrictMode leaves malformed text, such as a stray "%", invalid rather than repairing it.
    const QUrl url(urlString, QUrl::StrictMode);
    if (urlString.isEmpty() || !url.isValid())
        return;
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!isWebAddress(url)) {
        Console::print(QStringLiteral("url not shown externally, not a web address: ") +
                       QLatin1Char(' ') + address);
        return;
    }
    Console::print(QStringLiteral("url shown externally: ") + QLatin1Char(' ') + address);
    presenter.presentOrDiscard(new InAppBrowserController(url));
}
