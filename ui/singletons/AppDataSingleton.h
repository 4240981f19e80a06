#pragma once

#include "AppData.h"
#include "ScaleTypes.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `AppData` for QML: the one AppData of the app, made the first time a screen asks for it, that
// is when the window's content is first built. One for the process (ownedByProcess).
class AppDataSingleton {
    Q_GADGET
    QML_FOREIGN(AppData)
    QML_NAMED_ELEMENT(AppData)
    QML_SINGLETON

public:
    static AppData *create(QQmlEngine *engine, QJSEngine *scriptEngine);
    // The instance, when a screen has made it already.
    static AppData *existingInstance();
    // The upscale service AppData talks to: the configured one, unless a scripted run names a
    // local one (TestSeams).
    static UpscaleEndpoint upscaleEndpoint();

private:
    AppDataSingleton() = default;
};

// ScaleTypes as a QML value type, so screens can read HDScale.rawValue.
struct ScaleTypesForeign {
    Q_GADGET
    QML_FOREIGN(ScaleTypes)
    QML_VALUE_TYPE(scaleTypes)
};

// A stored result as a QML value type, so screens can read a pair's fields.
struct ImagePairModelForeign {
    Q_GADGET
    QML_FOREIGN(ImagePairModel)
    QML_VALUE_TYPE(imagePairModel)
};
