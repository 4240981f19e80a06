#pragma once

#include "SignInPageHost.h"

#include <QObject>
#include <QStringList>

// The page host as the sign-in sees it, keeping what it was asked to do.
class RecordingPageHost : public QObject, public SignInPageHost {
public:
    QObject *presenter() override { return this; }
    void presentAlert(const QString &title, const QString &message,
                      const QString &buttonTitle) override
    {
        alerts << title + QStringLiteral(" | ") + message + QStringLiteral(" | ") + buttonTitle;
    }
    bool hasPageWebView() const override { return webViewExists; }
    void injectJavaScript(const QString &script) override { scripts << script; }

    QStringList alerts;
    QStringList scripts;
    bool webViewExists = true;
};
