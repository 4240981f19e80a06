#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QQmlProperty>
#include <QtQml/qqml.h>
#include <QVariant>

// A value that a piece both reads and writes back, owned by someone else.
//
// With a target, it is that object's property: `TwoWayBinding { target: AppData; property:
// "showChangePrefLegacy" }`; value follows the property and write() sets it.
// Without a target, `value` is bound by its owner and write() only emits written(), so the owner
// decides what a write means: `TwoWayBinding { value: tab.hasResult; onWritten: ... }`.
//
// Pieces always write through write(), never by assigning `value`, so the owner's binding of
// `value` stays in place.
class TwoWayBinding : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString property READ property WRITE setProperty NOTIFY targetChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit TwoWayBinding(QObject *parent = nullptr) : QObject(parent) {}

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    QString property() const { return m_propertyName; }
    void setProperty(const QString &name);
    QVariant value() const;
    void setValue(const QVariant &value);

    Q_INVOKABLE void write(const QVariant &value);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void targetChanged();
    void valueChanged();
    void written(const QVariant &value);

private:
    void connectToTarget();

    QObject *m_target = nullptr;
    QString m_propertyName;
    QQmlProperty m_property;
    QMetaObject::Connection m_notify;
    QVariant m_value;
    bool m_complete = false;
};
