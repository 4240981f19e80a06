#pragma once

#include "UpscaledImageSaver.h"

#include <QObject>
#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

// `UpscaledImageSaver` for QML: "Download" on the one AppData and the user's photo library
// (Pictures/Brisvale, access asked through PhotoAccessPrompt). Screens close on its
// dismissRequested(). One for the process (ownedByProcess), since a save finishes after the
// result screen that started it has closed.
class UpscaledImageSaverSingleton {
    Q_GADGET
    QML_FOREIGN(UpscaledImageSaver)
    QML_NAMED_ELEMENT(UpscaledImageSaver)
    QML_SINGLETON

public:
    static UpscaledImageSaver *create(QQmlEngine *, QJSEngine *);
    static UpscaledImageSaver &instance();

private:
    UpscaledImageSaverSingleton() = default;
};
