#pragma once

#include <QObject>
#include <QtQml/qqml.h>
#include <QVariant>

// Puts the app in the states that the gallery shows of the upscale tab and the result screen: a
// picked photo, and a stored pair of pictures or one whose files are gone. The upscale that waits
// for the service, and fails, is the gallery's own (GalleryControl).
class UpscaleRoadFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // A landscape photo becomes AppData's picked image; false clears it.
    Q_INVOKABLE void setPhotoPicked(bool picked);
    // An imagePairModel value. With files, its picked photo (small, as prepared photos are) and
    // its enlarged image are in the documents directory; without, neither is.
    Q_INVOKABLE QVariant makePair(bool withFiles);
};
