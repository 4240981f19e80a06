/*
 * Keeps a QQmlProperty on the target's named property and forwards that property's notify signal
 * as valueChanged. connectToTarget() rebuilds both whenever target or property changes and once at
 * componentComplete. Without a target, value and write() fall back to a stored value and the
 * written signal.
 */
#include "TwoWayBinding.h"

#include <QDebug>
#include <QMetaMethod>

void TwoWayBinding::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    connectToTarget();
    emit targetChanged();
    emit valueChanged();
}

void TwoWayBinding::setProperty(const QString &name)
{
    if (m_propertyName == name)
        return;
    m_propertyName = name;
    connectToTarget();
    emit targetChanged();
    emit valueChanged();
}

QVariant TwoWayBinding::value() const
{
    return m_target != nullptr ? m_property.read() : m_value;
}

void TwoWayBinding::setValue(const QVariant &value)
{
    // With a target, valueChanged comes from the property's notify signal, when it has one, so
    // none is emitted here.
    if (m_target != nullptr) {
        m_property.write(value);
        return;
    }
    if (m_value == value)
        return;
    m_value = value;
    emit valueChanged();
}

void TwoWayBinding::write(const QVariant &value)
{
    if (m_target != nullptr)
        m_property.write(value);
    else
        emit written(value);
}

void TwoWayBinding::componentComplete()
{
    m_complete = true;
    connectToTarget();
}

void TwoWayBinding::connectToTarget()
{
    // The old connection and property go first, so a target or name that no longer fits leaves
    // nothing that still reads or writes the previous one.
    disconnect(m_notify);
    m_property = QQmlProperty();
    if (m_target == nullptr)
        return;
    m_property = QQmlProperty(m_target, m_propertyName);
    // While QML is still setting target and property one after the other, a half-set pair is
    // no mistake yet.
    if (!m_property.isValid() || !m_property.isWritable()) {
        if (m_complete)
            qWarning() << "TwoWayBinding: no writable property" << m_propertyName << "on"
                       << m_target;
        return;
    }
    if (m_property.hasNotifySignal())
        m_notify = QObject::connect(m_target, m_property.property().notifySignal(), this,
                                    QMetaMethod::fromSignal(&TwoWayBinding::valueChanged));
}
