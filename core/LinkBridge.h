#pragma once

#include "NavigationActionPolicy.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class UserDefaults;

// The hosts that the hosted pages link to, each a host text with its port where it has one and
// no scheme, so that the comparisons see the port.
struct LinkBridgeHosts {
    QString webHost;
    QString signUpHost;
    QString blockedHost;
    QString secondPrivacyHost;

    // The build's configuration values.
    static LinkBridgeHosts build();
};

// What one navigation of a hosted page asks of the app, in the order it must happen.
struct LinkBridgeStep {
    enum class Kind {
        print,                 // text: a console line
        storeText,             // text: the user-defaults key, value: the text stored
        dismiss,               // the page host goes away, animated
        playSystemSound,       // value: the sound's identifier; queued to the main queue
        presentArticle,        // text: the article page's address
        showOfflineAlert,      // the page host's alert that the network is not reachable
        presentInAppBrowser,   // text: the address
        startSignInWithApple,  // the sign-in starts with the page host presenting
        startSignInWithGoogle, // the same for Google
    };
    Kind kind;
    QString text;
    QString value;

    bool operator==(const LinkBridgeStep &) const = default;
};

struct LinkBridgeDecision {
    QList<LinkBridgeStep> steps;
    NavigationActionPolicy policy = NavigationActionPolicy::cancel;
};

// What the decision reads besides the address; each is asked only by the links that need it.
struct LinkBridgeReadings {
    std::function<bool()> isConnectedToInternet;
    std::function<QString()> webQueryString;
    // The address of the hosted page's own file, without query or fragment; empty when the page
    // has no file. Its pieces are folders of the person's disk (the login name among them), so
    // they say nothing to the bridge.
    QString pageFile = {};
};

// The hosted pages talk to the app through the addresses they navigate to. `address` is the
// request's address as text with its percent-encoding kept exactly as the page wrote it (none
// when the request has no address). All comparisons are exact and case-sensitive. Nothing is
// carried out here, so every address can be judged without a web view.
LinkBridgeDecision decideLinkNavigation(const std::optional<QString> &address,
                                        const LinkBridgeHosts &hosts,
                                        const LinkBridgeReadings &readings);

// Whether `address` is the hosted page's own file `pageFile` (given without query or fragment),
// whatever query or fragment the address carries; never when `pageFile` is empty.
bool isHostedPageFile(const QString &address, const QString &pageFile);

// What the page host does for the steps that leave the decision: it presents, dismisses and
// starts sign-in from itself.
class LinkBridgeHost {
public:
    virtual ~LinkBridgeHost() = default;
    virtual void dismissAnimated() = 0;
    virtual void presentArticle(const QString &urlString) = 0;
    virtual void showOfflineAlert() = 0;
    virtual void presentInAppBrowser(const QString &address) = 0;
    virtual void startSignInWithApple() = 0;
    virtual void startSignInWithGoogle() = 0;
};

// Carries the steps out in order on `host` and `defaults`, then answers `decisionHandler` once.
void carryOutLinkDecision(const LinkBridgeDecision &decision, LinkBridgeHost &host,
                          UserDefaults &defaults, const NavigationDecisionHandler &decisionHandler);
