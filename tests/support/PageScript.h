#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

// Scripts the page that a WebEngineView shows, as the page's own code and a person's clicks
// would. Each script is waited for: its answer comes back through the view's result callback, so
// the page's title and state stay the page's own.
class PageScript {
public:
    explicit PageScript(QObject *webEngineView) : m_view(webEngineView) {}

    // Runs `script` in the page; true once it has run, false when the page gave no answer within
    // `timeout` or its view went first.
    bool run(const QString &script, int timeout = 10'000);
    // What the function body `body` returns, as a text; nothing when no answer came.
    std::optional<QString> answer(const QString &body, int timeout = 10'000);

    // Clicks the element `selector` finds, after checking that a person could click it (it is
    // there, laid out and enabled). A click whose link closes the view counts. When it cannot
    // click, it warns why (error() says it too) and returns false.
    bool click(const QString &selector);
    // The same for the page's link with exactly this text.
    bool clickLink(const QString &text);

    QString error() const { return m_error; }

private:
    std::optional<QVariant> evaluate(const QString &script, int timeout);
    bool clickElement(const QString &element, const QString &what);

    QPointer<QObject> m_view;
    QString m_error;
};
