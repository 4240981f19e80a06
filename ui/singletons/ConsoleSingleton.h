#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// The app's console for QML, so lines printed by screens reach the same sink as C++ lines.
class ConsoleSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Console)
    QML_SINGLETON

public:
    explicit ConsoleSingleton(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void print(const QString &line);
};
