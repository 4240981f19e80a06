#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `Haptics` for QML: the feedback that the screens give. Each call makes a new generator, fires it
// and drops it, as every tap on the phone does. One for the process (ownedByProcess).
class HapticsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Haptics)
    QML_SINGLETON

public:
    static HapticsSingleton *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE void selectionChanged();

private:
    HapticsSingleton() = default;
};
