#pragma once

#include "LinkBridge.h"
#include "NavigationDecider.h"
#include "SignInPageHost.h"
#include "ViewController.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>

#include <functional>
#include <optional>

// The host of the app's own page, "onboarding.html": the onboarding page or the preferences page,
// by `fileName`. The storyboard scene "PreferencesViewController" gives the page's place (`webV`),
// the close icon and the close button; the host puts a web view into that place, tells the page
// the appearance on every layout pass and answers every navigation of the page through the link
// bridge. A sign-in started from the page shows its alerts and runs its scripts through the host
// while the host lives.
class PreferencesViewController : public ViewController,
                                  public LinkBridgeHost,
                                  public SignInPageHost,
                                  public NavigationDecider {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(NavigationDecider)
    QML_UNCREATABLE("Made by the storyboard \"Main\"")
    Q_PROPERTY(QString viewportScript READ viewportScript CONSTANT)

public:
    // What the page host hands to parts of the app that are built beside it; each installs its
    // entry point once at start-up. Unset, the link is only written to the console.
    struct Services {
        std::function<void(ViewController &presenter, const QString &address)> presentInAppBrowser;
        std::function<void(SignInPageHost &presenter)> startSignInWithApple;
        std::function<void(SignInPageHost &presenter)> startSignInWithGoogle;
    };
    static Services &services();

    explicit PreferencesViewController(QObject *parent = nullptr);

    QString context;
    QString entryPoint = QStringLiteral("_");
    bool closeFlag = false;
    std::optional<QString> fileName;

    QQuickItem *webV() const { return m_webV; }
    QQuickItem *closeImg() const { return m_closeImg; }
    QQuickItem *closeBtn() const { return m_closeBtn; }
    // The web view that the host put into `webV`.
    QQuickItem *webView() const { return m_webView; }

    void loadPage();
    void showOfflineAlert() override;
    // Runs `script` in the page; a script that fails is reported on the console.
    void injectJavaScript(const QString &script) override;

    // Added to the page's head once its document is ready: device width, scale 1, no zooming.
    static QString viewportScript();

    // The page's web view asks for each navigation's answer, and for a window that the page
    // asks for (which then opens nowhere). An address that the bridge allows but Chromium does
    // not load itself is refused all the same, since Chromium would hand it to a program of the
    // desktop.
    bool decidePolicyForNavigation(const QUrl &url) override;
    // Each load that the page's web view finished: `succeeded` for a page that is there,
    // `errorPage` when Chromium shows its error page in its place. The page has no way back of
    // its own, so the page is loaded again when Chromium shows its empty "about:blank#blocked"
    // (a link longer than its address limit, replaced without asking for a decision) or its
    // error page for an address the bridge let go; never for a failed load of the page itself,
    // which would only fail again.
    Q_INVOKABLE void loadFinished(const QUrl &url, bool succeeded, bool errorPage);
    // The outcome of an injected script, as `wrappedScript` reports it.
    Q_INVOKABLE void reportScriptResult(const QVariant &result) const;

    // `script` wrapped so that its outcome comes back as a JSON text, since the web view gives
    // no error to a script's callback.
    static QString wrappedScript(const QString &script);

    // The link bridge's requests.
    void dismissAnimated() override;
    void presentArticle(const QString &urlString) override;
    void presentInAppBrowser(const QString &address) override;
    void startSignInWithApple() override;
    void startSignInWithGoogle() override;

    // What a sign-in asks of the page. The host is closed when this object is gone.
    QObject *presenter() override { return this; }
    void presentAlert(const QString &title, const QString &message,
                      const QString &buttonTitle) override;
    bool hasPageWebView() const override { return m_webView != nullptr; }

public slots:
    void close(QObject *sender);

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    // Tells the page the appearance through its nightModeSwitch.
    void runNightModeScript();

    QPointer<QQuickItem> m_webV;
    QPointer<QQuickItem> m_closeImg;
    QPointer<QQuickItem> m_closeBtn;
    QPointer<QQuickItem> m_webView;
    // The address of the page's file, without query; empty while no page file was loaded.
    QString m_pageFile;
};
