#include "HostedPageDriver.h"

#include "AppDriver.h"
#include "PreferencesViewController.h"
#include "ViewControllerHost.h"

#include <QQuickItem>

namespace {

// The page keeps its title as it is while it runs the driver's scripts; the driver reads each
// script's answer from the title it sets, since no other result of a page's script reaches C++.
QString titleOf(const QQuickItem *view)
{
    return view->property("title").toString();
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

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
                   !view->property("loading").toBool() && titleOf(view) == u"Brisvale";
        },
        QStringLiteral("the page in ") + hostName, 30000);
    if (loaded)
        m_host = host;
}

QQuickItem *HostedPageDriver::webView() const
{
    return m_host != nullptr ? m_host->webView() : nullptr;
}

QString HostedPageDriver::evaluate(const QString &expression)
{
    QQuickItem *view = webView();
    if (view == nullptr)
        return {};
    const QString marker = QStringLiteral("e2e-%1:").arg(++m_scripts);
    QMetaObject::invokeMethod(
        view, "runJavaScript",
        Q_ARG(QString, QStringLiteral("document.title = %1 + String((function(){%2})())")
                           .arg(quoted(marker), expression)));
    QString answer;
    m_driver.waitUntil(
        [&] {
            const QQuickItem *current = webView();
            if (current == nullptr)
                return true;
            const QString title = titleOf(current);
            if (!title.startsWith(marker))
                return false;
            answer = title.mid(marker.size());
            return true;
        },
        QStringLiteral("the page to run a script"));
    return answer;
}

bool HostedPageDriver::click(const QString &selector)
{
    const QString answer =
        evaluate(QStringLiteral("var e = document.querySelector(%1);"
                                "if (!e) return 'missing';"
                                "if (e.disabled || e.hidden || e.getClientRects().length === 0)"
                                "  return 'not clickable';"
                                "e.click(); return 'clicked';")
                     .arg(quoted(selector)));
    // A click whose link closes the page leaves no page to answer.
    if (answer == u"clicked" || (answer.isEmpty() && webView() == nullptr))
        return true;
    AppDriver::fail(QStringLiteral("the page's %1: %2")
                        .arg(selector, answer.isEmpty() ? QStringLiteral("no answer") : answer));
    return false;
}

bool HostedPageDriver::waitForAnswer(const QString &expression, const QString &expected,
                                     const QString &what)
{
    return m_driver.waitUntil([&] { return evaluate(expression) == expected; }, what, 30000);
}

bool HostedPageDriver::run(const QString &script, const QString &what)
{
    if (evaluate(script + QStringLiteral("; return 'ran';")) == u"ran")
        return true;
    AppDriver::fail(QStringLiteral("the page did not run ") + what);
    return false;
}
