#pragma once

#include <QObject>
#include <QString>

// What the scenes of the gallery may change beyond QML's reach.
class GalleryControl : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Sets AppData's factor from its raw text ("2", "4", "8", "10").
    Q_INVOKABLE void setHDScale(const QString &rawValue);
};
