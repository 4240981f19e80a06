#pragma once

#include "NpmPeerProcess.h"
#include "OAuthAuthorization.h"

#include <QJsonObject>
#include <QUrl>

#include <functional>
#include <memory>

// The local identity provider (oauth2-mock-server, configured by
// tools/npm-peers/identity-provider.mjs) on a free port of 127.0.0.1, for as long as this lives.
// A scenario chooses the person it signs in and how it misbehaves (see the script).
class IdentityProviderPeer {
public:
    IdentityProviderPeer();
    IdentityProviderPeer(const IdentityProviderPeer &) = delete;
    IdentityProviderPeer &operator=(const IdentityProviderPeer &) = delete;

    bool isRunning() const { return m_peer.isRunning(); }
    QString error() const { return m_peer.error(); }

    QUrl address() const { return m_address; }
    // Its endpoints and issuer, as a provider's configuration names them, with Google's scopes.
    OAuthProvider provider(const QString &clientId) const;
    // The same with the scopes that the app asks Apple for, so that a person's first
    // authorization brings their name and e-mail address with it.
    OAuthProvider appleProvider(const QString &clientId) const;
    QUrl userinfoUrl() const;

    // Replaces the scenario; false when the provider did not take it.
    bool setScenario(const QJsonObject &scenario);
    void stop() { m_peer.stop(); }

private:
    // It ends when its input closes.
    NpmPeerProcess m_peer{NpmPeerProcess::Ending::onClosedInput};
    QUrl m_address;
};

// A person for a scenario: "Ana Bell" with a picture, under the given subject and e-mail.
QJsonObject scenarioPerson(const QString &sub, const QString &email);

// A web browser for the tests: it asks for the authorization page and follows the provider's
// redirect to the app's loopback address, as a person's browser does once they have said yes.
// `beforeFollowing` runs between the two, when set. Returns the OpenInBrowser of it.
OpenInBrowser followingUserAgent(std::function<void()> beforeFollowing = {});

// A browser that opens nothing and so never comes back.
OpenInBrowser silentUserAgent();
