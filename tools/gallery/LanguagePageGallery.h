#pragma once

#include "ViewController.h"
#include "WebHostServer.h"

#include <QObject>
#include <QQuickItem>
#include <QString>

#include <memory>

// The language page of the gallery, against a language-list host of its own on a free port of
// 127.0.0.1, and the switch of the interface's language for the main screen's shots.
class LanguagePageGallery : public QObject {
    Q_OBJECT

public:
    explicit LanguagePageGallery(QObject *parent = nullptr);
    ~LanguagePageGallery() override;

    bool isServing() const { return m_serving; }

    // Shows a new language page filling `slot`, as its sheet makes it: "list" with the stored
    // French marked, "loading" with a host that never answers, "failed" with no host at all.
    Q_INVOKABLE void showLanguagePage(QQuickItem *slot, const QString &state);
    // Takes the page away.
    Q_INVOKABLE void closeLanguagePage();
    // Switches the interface to `code` and has the engine of `item` retranslate.
    Q_INVOKABLE void switchLanguage(QQuickItem *item, const QString &code);

private:
    WebHostServer m_listHost;
    bool m_serving = false;
    QString m_pageHost;
    std::unique_ptr<ViewController> m_shown;
};
