#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `Console` for QML: the app's console, so lines printed by screens reach the same sink as C++
// lines. One for the process (ownedByProcess).
class ConsoleSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Console)
    QML_SINGLETON

public:
    static ConsoleSingleton *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void print(const QString &line);

private:
    ConsoleSingleton() = default;
};
