#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// The environment's dismiss action. Anything shown by a sheet, a full-screen cover or an alert
// calls `Presentation.dismiss()`, and the nearest presentation around it closes, however deep
// the caller sits in its content. With no presentation around, dismiss does nothing.
class PresentationAttached : public QObject {
    Q_OBJECT
    // Set by the presentations on the item that holds their content.
    Q_PROPERTY(bool isHost READ isHost WRITE setIsHost NOTIFY isHostChanged)

public:
    explicit PresentationAttached(QObject *attachee) : QObject(attachee) {}

    bool isHost() const { return m_isHost; }
    void setIsHost(bool isHost);

    Q_INVOKABLE void dismiss();

signals:
    void isHostChanged();
    // Emitted on the host when something inside it asks to be dismissed.
    void dismissRequested();

private:
    bool m_isHost = false;
};

class Presentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Presentation only has attached properties")
    QML_ATTACHED(PresentationAttached)

public:
    static PresentationAttached *qmlAttachedProperties(QObject *object)
    {
        return new PresentationAttached(object);
    }
};
