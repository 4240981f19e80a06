#pragma once

#include "UpscaledImageSaver.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// "Download" for the screens: one UpscaledImageSaver for the app, on the one AppData and the
// user's photo library (Pictures/Brisvale, access asked through PhotoAccessPrompt). It is made
// on first use and lives until the process ends, since a save finishes after the result screen
// that started it has closed. Screens close on its dismissRequested().
struct UpscaledImageSaverSingleton {
    Q_GADGET
    QML_FOREIGN(UpscaledImageSaver)
    QML_NAMED_ELEMENT(UpscaledImageSaver)
    QML_SINGLETON

public:
    static UpscaledImageSaver *create(QQmlEngine *, QJSEngine *);
    static UpscaledImageSaver &instance();
};
