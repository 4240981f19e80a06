#pragma once

#include "ViewController.h"

#include <QUrl>

// The in-app browser: a web page shown modally over the app, with "Done" and the page's address,
// for links that leave the app's own pages. It decides nothing about the navigations inside it.
class InAppBrowserController : public ViewController {
    Q_OBJECT

public:
    explicit InAppBrowserController(QUrl address, QObject *parent = nullptr);

    QUrl address() const { return m_address; }

public slots:
    void done();

protected:
    void loadView() override;

private:
    QUrl m_address;
};

// Shows `urlString` in the in-app browser over `presenter`, with a console line. Only web
// addresses (http and https, with a host) are shown: any other valid address is refused with a
// console line, so a page can never open a local file or a script in it. An empty or malformed
// text shows nothing and prints nothing.
void presentInAppBrowser(ViewController &presenter, const QString &urlString);
