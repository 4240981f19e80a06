#pragma once

#include "PageScript.h"
#include "PreferencesViewController.h"
#include "ScreenFixture.h"
#include "ViewControllerHost.h"

#include <QQuickItem>
#include <QStringList>
#include <QTest>
#include <QUrl>

// The scene tests/pages/scenes/PageHostScene.qml in a real window: the onboarding page in its
// full-screen cover and the preferences page in a sheet, each shown by a flag of the scene.
class PageHostScene : public ScreenFixture {
public:
    PageHostScene()
        : ScreenFixture(QUrl(QStringLiteral("qrc:/Brisvale/PageScenes/scenes/PageHostScene.qml")))
    {}

    // The host the representable named `name` shows; null while none is shown.
    PreferencesViewController *host(const QString &name) const
    {
        auto *representable = qobject_cast<ViewControllerHost *>(find(name));
        return representable != nullptr
                   ? qobject_cast<PreferencesViewController *>(representable->viewController())
                   : nullptr;
    }

    // Shows a page by its flag and waits until the page file has loaded in it.
    PreferencesViewController *show(const char *flag, const QString &name)
    {
        root()->setProperty(flag, true);
        PreferencesViewController *shown = nullptr;
        const bool loaded = QTest::qWaitFor(
            [&] {
                shown = host(name);
                return shown != nullptr && shown->webView() != nullptr &&
                       shown->webView()->property("url").toUrl().isLocalFile() &&
                       !shown->webView()->property("loading").toBool() &&
                       shown->webView()->property("title").toString() == u"Brisvale";
            },
            20'000);
        return loaded ? shown : nullptr;
    }

    // Closes both pages; true once their hosts are gone.
    bool closeAll()
    {
        root()->setProperty("onboardingShown", false);
        root()->setProperty("preferencesShown", false);
        return QTest::qWaitFor([&] {
            return host(QStringLiteral("onboardingHost")) == nullptr &&
                   host(QStringLiteral("preferencesHost")) == nullptr;
        });
    }

    // Whether `page` is its own file, loaded and shown in the onboarding cover.
    bool pageStays(PreferencesViewController *page) const
    {
        return root()->property("onboardingShown").toBool() &&
               host(QStringLiteral("onboardingHost")) == page &&
               page->webView()->property("url").toUrl().isLocalFile() &&
               !page->webView()->property("loading").toBool();
    }
};

// Runs `script` in the page, as the page's own code would, and waits until it has run.
inline void inPage(PreferencesViewController *page, const QString &script)
{
    PageScript(page->webView()).run(script);
}

inline bool click(PreferencesViewController *page, const QString &selector)
{
    return PageScript(page->webView()).click(selector);
}

// What the page answers to `expression`.
inline QString answer(PreferencesViewController *page, const QString &expression)
{
    return PageScript(page->webView())
        .answer(QStringLiteral("return (%1)").arg(expression))
        .value_or(QString());
}

inline bool containsInOrder(const QStringList &lines, const QStringList &expected)
{
    qsizetype from = 0;
    for (const QString &line : expected) {
        from = lines.indexOf(line, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

// The link bridge's lines for a navigation to `address` that no early step touches.
inline QStringList bridgeLines(const QString &address)
{
    return {QStringLiteral("\u2728") + address,
            QStringLiteral("deeplink clicked description: ") + address + QStringLiteral("@@@@"),
            QStringLiteral("deeplink clicked absolute String: ") + address +
                QStringLiteral("@@@@")};
}
