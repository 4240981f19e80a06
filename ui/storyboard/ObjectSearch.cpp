/*
 * Searches depth first, object children before item children, and returns the first object whose
 * name matches.
 */
#include "ObjectSearch.h"

#include <QQuickItem>

bool isClosedToSearch(const QObject *object)
{
    return object->inherits("QQuickWebEngineView");
}

QObject *findNamedObject(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    if (isClosedToSearch(root))
        return nullptr;
    for (QObject *child : root->children())
        if (QObject *found = findNamedObject(child, name))
            return found;
    // Visual children that another object owns are reached only here; those this root also owns
    // were searched above and are skipped.
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (child->parent() != root)
                if (QObject *found = findNamedObject(child, name))
                    return found;
    return nullptr;
}
