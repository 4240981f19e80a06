/*
 * Runs JavaScript in a web view's page by invoking the view's runJavaScript and turning its
 * asynchronous result callback into a blocking wait. Every script goes through evaluate: run and
 * answer wrap their scripts for it, and both click methods build a check-then-click script that
 * answer evaluates. The view is held through a QPointer, so each wait also ends when the view is
 * destroyed.
 */
#include "PageScript.h"

#include <QJSEngine>
#include <QJSValue>
#include <QTest>

namespace {

// `text` as a single-quoted JavaScript string.
QString quoted(const QString &text)
{
    // Backslashes are escaped before quotes, because the other order would double the backslash
    // just added before each quote; for example, it's becomes 'it\'s'.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

std::optional<QVariant> PageScript::evaluate(const QString &script, int timeout)
{
    // Without a JavaScript engine on the view there is nowhere to make the result callback, so
    // nothing is run.
    QJSEngine *engine = m_view != nullptr ? qjsEngine(m_view) : nullptr;
    if (engine == nullptr)
        return std::nullopt;
    // The view hands the script's value to a function of its own engine, which keeps it in `box`.
    QJSValue box = engine->newObject();
    // The callback is a closure made in the view's own engine, because the view calls it there;
    // the C++ side then polls box for the answered flag.
    const QJSValue keep =
        engine
            ->evaluate(QStringLiteral("(function (box) { return function (value) {"
                                      " box.answered = true; box.value = value; }; })"))
            .call({box});
    // The call goes by name, so it works on any object with a runJavaScript taking these
    // arguments, and it is false when there is none.
    if (!QMetaObject::invokeMethod(m_view, "runJavaScript", Q_ARG(QString, script),
                                   Q_ARG(QJSValue, keep)))
        return std::nullopt;
    // The view is checked on each poll because the QPointer becomes null when the view is
    // destroyed during the wait.
    const bool answered = QTest::qWaitFor(
        [&] { return m_view == nullptr || box.property(QStringLiteral("answered")).toBool(); },
        timeout);
    if (!answered || m_view == nullptr)
        return std::nullopt;
    return box.property(QStringLiteral("value")).toVariant();
}

bool PageScript::run(const QString &script, int timeout)
{
    // The script's own value may be a page object, which the view would copy over in full.
    return evaluate(script + QStringLiteral("\n;undefined"), timeout).has_value();
}

std::optional<QString> PageScript::answer(const QString &body, int timeout)
{
    const std::optional<QVariant> value =
        evaluate(QStringLiteral("String((function () { %1 })())").arg(body), timeout);
    if (!value)
        return std::nullopt;
    return value->toString();
}

bool PageScript::click(const QString &selector)
{
    return clickElement(QStringLiteral("document.querySelector(%1)").arg(quoted(selector)),
                        selector);
}

bool PageScript::clickLink(const QString &text)
{
    return clickElement(QStringLiteral("Array.from(document.querySelectorAll('a'))"
                                       ".find(a => a.textContent === %1)")
                            .arg(quoted(text)),
                        QStringLiteral("link \"%1\"").arg(text));
}

bool PageScript::clickElement(const QString &element, const QString &what)
{
    // Taken before the click, so a view that went away during the click can be told apart from one
    // that was never there.
    const bool hadView = m_view != nullptr;
    const std::optional<QString> result =
        answer(QStringLiteral("var e = %1;"
                              "if (!e) return 'missing';"
                              "if (e.disabled || e.hidden || e.getClientRects().length === 0)"
                              "  return 'not clickable';"
                              "e.click(); return 'clicked';")
                   .arg(element));
    // A click whose link closes the page leaves no page to answer.
    if (result == u"clicked" || (!result && hadView && m_view == nullptr))
        return true;
    m_error =
        QStringLiteral("the page's %1: %2").arg(what, result.value_or(QStringLiteral("no answer")));
    qWarning().noquote() << m_error;
    return false;
}
