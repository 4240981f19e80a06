#pragma once

#include "ImagePicker.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QWindow>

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

    // When the FileDialog just opened with `host` as its parent window is Qt's own (a popup that
    // QtQuick.Dialogs hands to that window), makes it fill the window, now and after every
    // resize, and returns true. Returns false when the platform's dialog is up, which is a
    // window of its own.
    Q_INVOKABLE bool fitOwnFileDialogTo(QWindow *host);

private:
    explicit ImagePickerSingleton(AppData &appData) : ImagePicker(appData) {}

    // The dialog already fitted; QtQuick.Dialogs keeps one for every later showing.
    QPointer<QObject> m_fittedDialog;
};
