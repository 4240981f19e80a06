#pragma once

#include "ImagePicker.h"

#include <QObject>
#include <QtQml/qqml.h>

class AppData;
class QJSEngine;
class QQmlEngine;

// The photo picker for the screens: ImagePicker on the one AppData, made on first use and kept
// until the process ends. The picker's sheet shows the platform file dialog, unless a scripted
// run answers in its place (TestSeams).
class ImagePickerSingleton : public ImagePicker {
    Q_OBJECT
    QML_NAMED_ELEMENT(ImagePicker)
    QML_SINGLETON

public:
    static ImagePickerSingleton *create(QQmlEngine *, QJSEngine *);

    // With a scripted answer, gives it on a later turn, as the dialog would, and returns true;
    // returns false when the person at the screen must answer through the dialog.
    Q_INVOKABLE bool answerFromScript();

private:
    explicit ImagePickerSingleton(AppData &appData) : ImagePicker(appData) {}
};
