/*
 * Walks up from the attachee, through visual parents for items and QObject parents otherwise, to
 * the nearest host, which alone receives dismissRequested.
 */
#include "Presentation.h"

#include <QQuickItem>

namespace {
QObject *parentOf(QObject *object)
{
    if (auto *item = qobject_cast<QQuickItem *>(object))
        return item->parentItem();
    return object->parent();
}
} // namespace

void PresentationAttached::setIsHost(bool isHost)
{
    if (m_isHost == isHost)
        return;
    m_isHost = isHost;
    emit isHostChanged();
}

void PresentationAttached::dismiss()
{
    for (QObject *object = parent(); object != nullptr; object = parentOf(object)) {
        auto *attached = qobject_cast<PresentationAttached *>(
            qmlAttachedPropertiesObject<Presentation>(object, false));
        if (attached != nullptr && attached->isHost()) {
            emit attached->dismissRequested();
            return;
        }
    }
}
