#pragma once

#include <QObject>
#include <QTcpServer>
#include <QtQml/qqml.h>
#include <QVariant>

// Puts the app in the states that the gallery shows of the upscale tab and the result screen: a
// picked photo, a stored pair of pictures or one whose files are gone, an upscale still waiting
// for the service, and one that failed.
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
    // Starts AppData's upscale of the picked photo against a service that takes the upload and
    // never answers, so that AppData stays busy. The service listens on the address AppData
    // uses; when something else holds it, this warns, and the gallery fails.
    Q_INVOKABLE void startUnansweredUpscale();
    // The service hangs up: the upscale fails, and AppData raises its error half a second later.
    Q_INVOKABLE void dropUpscaleService();

private:
    QTcpServer m_service;
};
