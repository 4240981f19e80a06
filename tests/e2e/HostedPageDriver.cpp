#include "HostedPageDriver.h"

#include "AppDriver.h"
#include "PreferencesViewController.h"
#include "ViewControllerHost.h"

#include <QQuickItem>

HostedPageDriver::HostedPageDriver(AppDriver &driver, const QString &hostName) : m_driver(driver)
{
    PreferencesViewController *host = nullptr;
    const bool loaded = m_driver.waitUntil(
        [&] {
            auto *representable = qobject_cast<ViewControllerHost *>(driver.findObject(hostName));
            host = representable != nullptr
                       ? qobject_cast<PreferencesViewController *>(representable->viewController())
                       : nullptr;
            const QQuickItem *view = host != nullptr ? host->webView() : nullptr;
            return view != nullptr && view->property("url").toUrl().isLocalFile() &&
                   !view->property("loading").toBool() &&
                   view->property("title").toString() == u"Brisvale";
        },
        QStringLiteral("the page in ") + hostName, 30000);
    if (loaded)
        m_host = host;
}

PageScript HostedPageDriver::script() const
{
    return PageScript(m_host != nullptr ? m_host->webView() : nullptr);
}

bool HostedPageDriver::click(const QString &selector)
{
    PageScript page = script();
    if (page.click(selector))
        return true;
    AppDriver::fail(page.error());
    return false;
}

bool HostedPageDriver::waitForAnswer(const QString &expression, const QString &expected,
                                     const QString &what)
{
    return m_driver.waitUntil([&] { return script().answer(expression) == expected; }, what, 30000);
}

bool HostedPageDriver::run(const QString &script, const QString &what)
{
    if (this->script().run(script))
        return true;
    AppDriver::fail(QStringLiteral("the page did not run ") + what);
    return false;
}
