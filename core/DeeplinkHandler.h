#pragma once

#include "NavigationActionPolicy.h"

#include <QString>

// Decides whether a web view may follow an address: of the app's web host only the terms and
// privacy pages go through, every other address does. Every decision is printed as it is made.
class DeeplinkHandler {
public:
    // The handler for the build's web host.
    static DeeplinkHandler &shared();

    // `webHost` is the host text with its port where it has one ("127.0.0.1:8766"), no scheme.
    explicit DeeplinkHandler(QString webHost) : m_webHost(std::move(webHost)) {}

    // Answers `decisionHandler` exactly once for `address`, the full text of the address the
    // web view is about to load. The tests are plain, case-sensitive substring tests on the whole
    // text, so a host that merely mentions the web host in its query counts as the web host.
    void decidePolicy(const QString &address, const NavigationDecisionHandler &decisionHandler);

private:
    QString m_webHost;
};
