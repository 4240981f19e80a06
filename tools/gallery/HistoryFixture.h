#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// Fills the history that the gallery shows: stored results whose enlarged pictures lie in the
// documents directory, one of them perhaps with its file gone.
class HistoryFixture : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Replaces the stored history with `count` results; the one at `missing` (counted newest
    // first, as the history tab shows them; -1 for none) has no file. AppData then reloads.
    Q_INVOKABLE void storeHistory(int count, int missing = -1);
};
