#pragma once

#include "PageScript.h"
#include "PreferencesViewController.h"

#include <QPointer>
#include <QString>

class AppDriver;

// Drives the app's own page inside its page host as a person would: every step clicks an element
// of the page, inside the page, so the page itself sends its links to the app.
class HostedPageDriver {
public:
    // Waits until the host shown by the representable named `hostName` has loaded its page.
    HostedPageDriver(AppDriver &driver, const QString &hostName);

    bool isLoaded() const { return m_host != nullptr; }
    PreferencesViewController *host() const { return m_host; }

    // Clicks the element `selector` finds, after checking that a person could click it (it is
    // there, laid out and enabled).
    bool click(const QString &selector);
    // Waits until the function body `expression` answers `expected` in the page.
    bool waitForAnswer(const QString &expression, const QString &expected, const QString &what);
    // Runs `script` in the page and waits until it has run.
    bool run(const QString &script, const QString &what);

private:
    PageScript script() const;

    AppDriver &m_driver;
    QPointer<PreferencesViewController> m_host;
};
