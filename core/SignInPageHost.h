#pragma once

#include <QString>

class QObject;

// What a sign-in asks of the web page that started it: the page host shows the alerts, runs
// scripts in its page and presents the sign-in. The page may close while a sign-in runs; a
// sign-in uses its host only while presenter() lives.
class SignInPageHost {
public:
    virtual ~SignInPageHost() = default;

    // The object whose life is the page host's.
    virtual QObject *presenter() = 0;
    // An alert with one button that only closes it.
    virtual void presentAlert(const QString &title, const QString &message,
                              const QString &buttonTitle) = 0;
    // Whether the page's web view still exists.
    virtual bool hasPageWebView() const = 0;
    // Runs `script` in the page; prints its failure.
    virtual void injectJavaScript(const QString &script) = 0;
};
