#pragma once

#include "ImagePicker.h"

#include <QObject>
#include <QtQml/qqml.h>

class AppData;
class QJSEngine;
class QQmlEngine;

// `ImagePicker` for QML: the photo picker on the one AppData. The picker's sheet shows the
// platform file dialog, unless a scripted run answers in its place (TestSeams). One for the
// process (ownedByProcess).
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
