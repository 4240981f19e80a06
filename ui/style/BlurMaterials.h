#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

#include <optional>

// How each blur style of the screens looks: how far the backdrop is blurred and the material's
// own wash over it. A caller's colour, when it gives one, is laid over both.
struct BlurMaterial {
    int style;
    qreal radius;
    QColor wash;
};

// The material of a blur style; none for a style the screens do not use.
std::optional<BlurMaterial> blurMaterial(int style);

class BlurMaterials : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The phone's raw values.
    enum Style { SystemUltraThinMaterial = 6, SystemThinMaterial = 7, SystemThickMaterial = 9 };
    Q_ENUM(Style)

    explicit BlurMaterials(QObject *parent = nullptr) : QObject(parent) {}

    // 0 and a clear wash for an unknown style, so nothing is blurred and nothing is drawn.
    Q_INVOKABLE qreal radius(int style) const;
    Q_INVOKABLE QColor wash(int style) const;
};
