#pragma once

#include "DeeplinkHandler.h"
#include "ViewController.h"
#include "WebHostServer.h"

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

// The web pages of the gallery: the app's web host served on a free port of 127.0.0.1, and the
// article page and the in-app browser shown inside a scene's item.
class WebPagesGallery : public QObject {
    Q_OBJECT

public:
    explicit WebPagesGallery(QObject *parent = nullptr);
    ~WebPagesGallery() override;

    bool isServing() const { return m_linkPolicy.has_value(); }

    // "https://127.0.0.1:PORT" followed by `pathAndQuery`.
    Q_INVOKABLE QString webHostPage(const QString &pathAndQuery) const;

    // Shows the storyboard's article page for `urlString`, filling `slot`; replaces the
    // controller shown before.
    Q_INVOKABLE void showArticle(QQuickItem *slot, const QString &urlString);
    // Shows the in-app browser's view for `urlString`, filling `slot`.
    Q_INVOKABLE void showInAppBrowser(QQuickItem *slot, const QString &urlString);
    // Shows the app's own page in its host ("onboarding" or "changePref"), filling `slot`, in
    // `language` (a code the page reads from its query), and runs `script` in it once it has
    // loaded.
    Q_INVOKABLE void showHostedPage(QQuickItem *slot, const QString &fileName,
                                    const QString &language, const QString &script);

private:
    void show(std::unique_ptr<ViewController> controller, QQuickItem *slot);
    // One look at the hosted page on its way to the wanted language and script.
    void advanceHostedPage();

    WebHostServer m_webHost;
    std::optional<DeeplinkHandler> m_linkPolicy;
    std::unique_ptr<ViewController> m_shown;
    QTimer m_hostedPageTimer;
    QString m_hostedPageLanguage;
    QString m_hostedPageScript;
};
