#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

// The placeholder colour of a text field, as a scene sets it: `TextFieldStyle.placeHolderTextColor`
// on a TextField of Qt Quick Controls. It keeps no colour of its own: a read gives the field's.
class TextFieldStyleAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor placeHolderTextColor READ placeHolderTextColor WRITE setPlaceHolderTextColor
                   NOTIFY placeHolderTextColorChanged)

public:
    explicit TextFieldStyleAttached(QObject *field) : QObject(field) {}

    QColor placeHolderTextColor() const;
    void setPlaceHolderTextColor(const QColor &color);

signals:
    void placeHolderTextColorChanged();
};

class TextFieldStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TextFieldStyle only has attached properties")
    QML_ATTACHED(TextFieldStyleAttached)

public:
    static TextFieldStyleAttached *qmlAttachedProperties(QObject *object)
    {
        return new TextFieldStyleAttached(object);
    }
};
