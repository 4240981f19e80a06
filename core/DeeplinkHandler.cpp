/*
 * Decides whether a page navigation may go on: addresses on the app's web host are cancelled
 * except its privacy and terms pages, and every other address is allowed.
 */
#include "DeeplinkHandler.h"

#include "BrisvaleConfig.h"
#include "Console.h"

DeeplinkHandler &DeeplinkHandler::shared()
{
    // Built on first use with the configured web host.
    static DeeplinkHandler handler(QString::fromUtf8(BrisvaleConfig::webHost));
    return handler;
}

void DeeplinkHandler::decidePolicy(const QString &address,
                                   const NavigationDecisionHandler &decisionHandler)
{
    Console::print(QStringLiteral("\u2728") + address);
    // Plain substring matching: the host counts anywhere in the address, e.g.
    // host/wellness/terms.php?x is allowed and host/home is cancelled.
    if (address.contains(m_webHost)) {
        Console::print(QStringLiteral("catch all"));
        const bool isPolicyPage =
            address.contains(m_webHost + QStringLiteral("/wellness/privacy.php")) ||
            address.contains(m_webHost + QStringLiteral("/wellness/terms.php"));
        if (!isPolicyPage) {
            Console::print(QStringLiteral("cancel"));
            decisionHandler(NavigationActionPolicy::cancel);
            Console::print(QStringLiteral("nothing doing"));
            return;
        }
    }
    Console::print(QStringLiteral("allow"));
    decisionHandler(NavigationActionPolicy::allow);
}
