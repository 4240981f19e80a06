#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// An alert as a view controller presents it: a title, a message and titled actions, shown by
// the screens' Alert. Any action closes the alert, then runs its handler.
class AlertController : public QObject {
    Q_OBJECT

public:
    enum class ActionStyle { Default, Cancel, Destructive };

    struct Action {
        QString title;
        ActionStyle style = ActionStyle::Default;
        std::function<void()> handler;
    };

    AlertController(const QString &title, const QString &message, QObject *parent = nullptr)
        : QObject(parent), m_title(title), m_message(message)
    {}

    QString title() const { return m_title; }
    QString message() const { return m_message; }

    void addAction(Action action) { m_actions.push_back(std::move(action)); }
    const std::vector<Action> &actions() const { return m_actions; }

public slots:
    // Runs the handler of the action at `index`, if it has one.
    void trigger(int index) const;

private:
    QString m_title;
    QString m_message;
    std::vector<Action> m_actions;
};
