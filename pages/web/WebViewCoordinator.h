#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QtQml/qqml.h>
#include <QUrl>

#include <chrono>

// The decisions of the screens' web view: what an address text loads, which navigations go
// ahead, and which certificates are trusted.
class WebViewCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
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

    // Prints the address of a navigation and answers whether it may go ahead: every navigation
    // with an address does, one without does not.
    Q_INVOKABLE bool allowsNavigation(const QUrl &url) const;

    // Whether the build pins a certificate of `derChain` (the local web host's): a web view
    // accepts such a certificate error and rejects every other.
    Q_INVOKABLE bool pinsChain(const QList<QByteArray> &derChain) const;
};
