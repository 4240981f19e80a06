#pragma once

#include "CertificatePins.h"
#include "NavigationDecider.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QtQml/qqml.h>
#include <QUrl>

#include <chrono>

// The decisions of the screens' web view: what an address text loads, which navigations go
// ahead, and which certificates are trusted. Every page view has one for its pins and its load
// time-out, and asks through it the decider of its navigations.
class WebViewCoordinator : public QObject, public NavigationDecider, public CertificatePins {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(NavigationDecider CertificatePins)
    Q_PROPERTY(int loadTimeoutMs READ loadTimeoutMs CONSTANT)

public:
    using QObject::QObject;

    static constexpr std::chrono::milliseconds loadTimeout{60'000};
    int loadTimeoutMs() const { return int(loadTimeout.count()); }

    // The address to load for `urlString`; an empty URL when the text is no valid address.
    static QUrl addressToLoad(const QString &urlString);
    // Loads `urlString` into `view` (a WebEngineView), again when the view shows it already; a
    // text that is no valid address, or no view yet, loads nothing.
    Q_INVOKABLE void load(QObject *view, const QString &urlString) const;

    // Asks `decider` (a NavigationDecider) whether a page view's navigation to `url` goes
    // ahead. A view without a decider (the in-app browser's) lets every navigation go; an object
    // that decides nothing lets none.
    Q_INVOKABLE static bool allowsNavigation(QObject *decider, const QUrl &url);

    // The screens' web view: prints the address of a navigation and lets it go ahead; one
    // without an address does not.
    bool decidePolicyForNavigation(const QUrl &url) override;

    // A web view accepts a certificate error for a chain that the build pins and rejects every
    // other.
    bool pinsChain(const QList<QSslCertificate> &chain) const override;
};
