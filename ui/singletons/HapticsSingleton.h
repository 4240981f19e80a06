#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// The haptic feedback generators for QML. Each call makes a new generator, fires it and drops
// it, as every tap on the phone does.
class HapticsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Haptics)
    QML_SINGLETON

public:
    enum ImpactStyle { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };
    Q_ENUM(ImpactStyle)
    enum NotificationType { Success = 0, Warning = 1, Error = 2 };
    Q_ENUM(NotificationType)

    explicit HapticsSingleton(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void selectionChanged();
    Q_INVOKABLE void impactOccurred(HapticsSingleton::ImpactStyle style);
    Q_INVOKABLE void notificationOccurred(HapticsSingleton::NotificationType type);
};
